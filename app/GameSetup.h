#pragma once
// Gives a World the services the command line asks for: assets, settings, the data folder,
// reachability, the ad SDK and the log.

#include <fstream>
#include <memory>
#include <string>

#include "CommandLine.h"

namespace plimble {

class World;

struct SetupError {
    std::string message;
};

// The assets folder of this build, unless --assets names another.
std::string AssetsFolder(const Options& options);

class GameSetup {
public:
    // Throws SetupError for a settings file that cannot be read or is malformed.
    GameSetup(World& world, const Options& options);
    ~GameSetup();

private:
    std::string PrepareDataFolder(const Options& options);

    World& world_;
    std::unique_ptr<std::ofstream> logFile_;
    std::string scratchDataFolder_;  // a fresh folder for a headless run, removed at the end
};

}  // namespace plimble
