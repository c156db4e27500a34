/*
 * Asks SDL for the user's data folder and otherwise tries to create one under the temporary
 * folder; that path is returned even if creating it fails, with the reason logged.
 */
#include "desktop/DesktopDataFolder.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/Log.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOrganisation = "Plimble";
constexpr const char* kApplication = "Plimble";
constexpr const char* kFallbackName = "plimble-data";

struct SdlFree {
    void operator()(char* text) const { SDL_free(text); }
};

}  // namespace

std::string LocateDesktopDataFolder() {
    // SDL allocates this string, so SDL_free must release it.
    std::unique_ptr<char, SdlFree> prefPath(SDL_GetPrefPath(kOrganisation, kApplication));
    if (prefPath) {
        std::string path = prefPath.get();
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    // Copied at once, since later SDL calls can change the message.
    const std::string why = SDL_GetError();
    std::error_code ec;
    fs::path fallback = fs::temp_directory_path(ec);
    if (ec) fallback = "/tmp";
    fallback /= kFallbackName;
    // Resets `ec`, so the warning reports only this step.
    fs::create_directories(fallback, ec);
    LogLine("[system] warning: the system gave no data folder (" + why + "); saving in " + fallback.string() +
            (ec ? " (which cannot be created: " + ec.message() + ")" : std::string()));
    return fallback.string();
}

}  // namespace plimble
