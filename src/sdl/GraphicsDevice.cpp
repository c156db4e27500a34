/*
 * Looks for driver nodes by name without opening them; the error code makes a missing "dri" folder
 * an empty listing, so the answer is then false.
 */
#include "sdl/GraphicsDevice.h"

#include <filesystem>

namespace plimble {

namespace fs = std::filesystem;

bool HasGraphicsDevice(const std::string& devFolder) {
    std::error_code ec;
    if (fs::exists(fs::path(devFolder) / "nvidiactl", ec)) return true;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(devFolder) / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
}

}  // namespace plimble
