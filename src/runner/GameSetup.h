#pragma once
// Gives a World the services the command line asks for: assets, settings, the data folder,
// web requests, reachability, the ad SDK and the log; in a windowed run also the system's
// browser and the clipboard as the share sheet (the window's loop opens the sound device).

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runner/CommandLine.h"

namespace plimble {

class ScreenNotice;
class World;

struct SetupError {
    std::string message;
};

// The game's own assets folder, unless --assets names another; throws SetupError when the
// game's own cannot be found.
std::string AssetsFolder(const Options& options);
// Where the build baked the game's art, searched by sprite name. Only the game's own: tests
// and benchmarks that draw the fixtures' art give its folder themselves.
std::vector<std::string> BakedArtFolders();
// The UI font.
std::string UiFontFile();

class GameSetup {
public:
    // Throws SetupError for a settings file that cannot be read or is malformed.
    GameSetup(World& world, const Options& options);
    ~GameSetup();

    // The on-screen notice of a windowed run (the share sheet writes to it).
    [[nodiscard]] ScreenNotice& Notice() { return *notice_; }
    // Closes the --log file at the end of the run; empty when every line reached it, else the
    // line that says it could not be written.
    [[nodiscard]] std::string CloseLog();

    // A windowed run's log without --log, in its data folder.
    static constexpr const char* kLogFileName = "plimble.log";

private:
    std::string PrepareDataFolder(const Options& options);
    // Throws SetupError when the file cannot be written, unless problems go to the console too.
    void OpenLogFile(const std::string& path, bool alsoProblemsToConsole);

    World& world_;
    std::unique_ptr<std::ofstream> logFile_;
    std::string logPath_;
    // A fresh folder of this run's own (headless, or in place of one that cannot be used),
    // removed at the end.
    std::string scratchDataFolder_;
    std::shared_ptr<ScreenNotice> notice_;
};

}  // namespace plimble
