#pragma once
// The desktop's persistent data folder: the system's folder for this user's application
// data (SDL_GetPrefPath, application "plimble": ~/.local/share/plimble), created if missing.
// Earlier versions kept it one level deeper, in .../Plimble/Plimble; what is found there is
// moved once into the new folder (nothing that is already in the new one is replaced) and
// the old folders go if they are left empty. Without a system folder, a fresh folder under
// the system's temporary folder, with a warning: the game still runs, though what it saves
// does not last.

#include <string>

namespace plimble {

// Without a trailing "/".
[[nodiscard]] std::string LocateDesktopDataFolder();

// Moves what `oldFolder` holds into `newFolder` (see above); true when anything moved.
bool MoveOldDataFolder(const std::string& oldFolder, const std::string& newFolder);

// A new, empty folder of this run's own under the system's temporary folder, named
// plimble-<what>-XXXXXX; empty, with `error` set, when none can be made.
[[nodiscard]] std::string MakeRunFolder(const std::string& what, std::string& error);

}  // namespace plimble
