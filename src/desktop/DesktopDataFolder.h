#pragma once
// The desktop's persistent data folder: the system's folder for this user's application
// data (SDL_GetPrefPath, organisation and application "Plimble"), created if missing.
// Without one, a folder under the system's temporary folder, with a warning: the game
// still runs, though what it saves may not last.

#include <string>

namespace plimble {

// Without a trailing "/".
[[nodiscard]] std::string LocateDesktopDataFolder();

}  // namespace plimble
