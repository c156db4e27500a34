#pragma once
// The steps of a World's set-up that the desktop's and the browser's GameSetup take alike.
// Each throws SetupError for what stops the game from starting.

#include <string>

#include "runner/CommandLine.h"

namespace plimble {

class World;

// The assets' settings.json with the override file --settings names (the page's address in
// the browser); warnings go to the log.
void LoadSettings(World& world, const Options& options);
// Said at start-up rather than at the first save, which may come long after: logs the warning
// and returns the problem, or an empty string when the data folder can be used. In a folder
// where files cannot be removed, the writer is told to refuse every save.
std::string CheckDataFolder(World& world);
// The simulated ad SDK, as the settings describe it.
void StartAdSdk(World& world);

}  // namespace plimble
