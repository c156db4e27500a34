/*
 * Settles which folder the game saves in. LocateDesktopDataFolder asks SDL for the user's folder
 * and has MoveOldDataFolder bring over the old contents before it returns the path, so a caller's
 * first read already finds them. When SDL gives nothing, MakeRunFolder supplies a temporary
 * folder, and if that fails too the result is empty.
 */
#include "desktop/DesktopDataFolder.h"

#include <SDL.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/Log.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {

constexpr const char* kApplication = "plimble";
// Where earlier versions kept the data, under the same parent (organisation and application).
constexpr const char* kOldOrganisation = "Plimble";
constexpr const char* kOldApplication = "Plimble";

struct SdlFree {
    void operator()(char* text) const { SDL_free(text); }
};

// The directory test matters because fs::remove would also delete a plain file of that name.
void RemoveIfEmpty(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec) && fs::is_empty(folder, ec)) fs::remove(folder, ec);
}

}  // namespace

bool MoveOldDataFolder(const std::string& oldFolder, const std::string& newFolder) {
    std::error_code ec;
    if (!fs::is_directory(oldFolder, ec)) return false;
    bool isMoved = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(oldFolder, ec)) {
        const fs::path target = fs::path(newFolder) / entry.path().filename();
        // symlink_status does not follow links, so even a dangling link in the new folder counts
        // as taken. Without this test the rename could silently replace a file there.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        std::error_code moveError;
        fs::rename(entry.path(), target, moveError);
        if (moveError) {
            LogLine("[system] warning: cannot move " + entry.path().filename().string() +
                    " from the old data folder (" + moveError.message() + ")");
            // An entry that cannot be moved, as when the folders lie on different file systems,
            // stays where it is and the rest still get their turn.
            continue;
        }
        isMoved = true;
    }
    if (isMoved) {
        LogLine("[system] moved the saved game and preferences from the old data folder");
        LogConsole("data folder: moved what " + oldFolder + " held into " + newFolder);
    }
    // Inner folder first: the parent cannot be empty until it has gone. Anything skipped above
    // keeps both.
    RemoveIfEmpty(oldFolder);
    RemoveIfEmpty(fs::path(oldFolder).parent_path());
    return isMoved;
}

std::string MakeRunFolder(const std::string& what, std::string& error) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string pattern = (temp / ("plimble-" + what + "-XXXXXX")).string();
    // mkdtemp writes the real name over the X's, so pattern is the folder's path afterwards.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder in " + temp.string() + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}

std::string LocateDesktopDataFolder() {
    std::unique_ptr<char, SdlFree> prefPath(SDL_GetPrefPath("", kApplication));
    if (prefPath) {
        std::string path = prefPath.get();
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // The trailing slash had to go first, or parent_path would return the folder itself. From
        // ~/.local/share/plimble this gives ~/.local/share/Plimble/Plimble.
        MoveOldDataFolder((fs::path(path).parent_path() / kOldOrganisation / kOldApplication).string(), path);
        return path;
    }
    const std::string why = SDL_GetError();
    std::string error;
    std::string fallback = MakeRunFolder("data", error);
    LogLine("[system] warning: the system gave no data folder (" + why + "); " +
            (fallback.empty() ? error : "saving in " + fallback + " for this run only"));
    return fallback;
}

}  // namespace plimble
