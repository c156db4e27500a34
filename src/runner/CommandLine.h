#pragma once
// The game's command line (the contract tools and tests rely on; see the README).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plimble {

struct TimedFile {
    double time;       // game seconds
    std::string path;
};

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::optional<double> seconds;
    int fps = 60;
    uint32_t seed = 0;
    std::string scene;       // a catalogue name
    std::string sceneFile;
    std::string dataDir;
    std::string settingsFile;
    std::string inputFile;
    std::string logFile;
    std::string assetsDir;   // the assets folder (tools and tests point it elsewhere)
    std::vector<TimedFile> dumps;
    std::vector<TimedFile> screenshots;
    std::string soundOut;    // a WAV file of the headless run's mixed sound
    int width = 1280;
    int height = 720;
    bool offline = false;
    bool checkAssets = false;
    bool verbose = false;    // a windowed run's whole log on the console too
    bool help = false;
    bool version = false;
};

struct CommandLineError {
    std::string message;
};

// Throws CommandLineError for an unknown flag, a value that is malformed or out of its
// range, or a flag that takes one value given twice.
Options ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();
// "plimble VERSION", the project's version.
std::string VersionLine();

}  // namespace plimble
