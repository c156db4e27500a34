/*
 * Works out the game's folders from the place of its executable. Find resolves that path, prefers
 * the installed layout, falls back to the build's key=path file, and otherwise returns nothing but
 * a problem text. Own keeps the first answer for the rest of the run.
 */
#include "desktop/GameFolders.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace plimble {

namespace fs = std::filesystem;

namespace {

GameFolders Installed(const fs::path& share) {
    return {(share / "assets").string(), (share / "art").string(), (share / "fonts" / "ComicNeue-Bold.otf").string(),
            (share / "icon.png").string(), {}};
}

GameFolders FromBuildFile(const fs::path& file) {
    GameFolders folders;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first "=" splits the line, so a path may contain one: "art=/a=b" gives "art"
        // and "/a=b". Lines without "=" and unknown keys are skipped.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "assets") folders.assets = value;
        else if (key == "art") folders.bakedArt = value;
        else if (key == "font") folders.fontFile = value;
        else if (key == "icon") folders.iconFile = value;
    }
    // Only the assets folder is required; the other entries may stay empty.
    if (folders.assets.empty()) folders.problem = file.string() + " names no assets folder";
    return folders;
}

}  // namespace

GameFolders GameFolders::Find(const std::string& executable) {
    std::error_code ec;
    fs::path exe = executable.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executable);
    if (ec) return {{}, {}, {}, {}, "cannot tell where the game is installed (/proc/self/exe: " + ec.message() + ")"};
    // Links are resolved so that a link to the game leads to its real prefix:
    // /opt/game/bin/plimble looks in /opt/game/share/plimble.
    exe = fs::weakly_canonical(exe, ec);
    const fs::path bin = exe.parent_path();
    const fs::path share = bin.parent_path() / "share" / "plimble";
    if (fs::is_directory(share / "assets", ec)) return Installed(share);
    if (fs::is_regular_file(bin / kBuildFoldersFile, ec)) return FromBuildFile(bin / kBuildFoldersFile);
    return {{}, {}, {}, {}, "cannot find the game's files: neither " + (share / "assets").string() + " nor " +
                            (bin / kBuildFoldersFile).string() + " exists (reinstall the game, or give --assets)"};
}

const GameFolders& GameFolders::Own() {
    static const GameFolders folders = Find();
    return folders;
}

}  // namespace plimble
