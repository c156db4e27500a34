/*
 * Takes the command line through to an exit code. RunGame() parses it, answers the options that
 * only print, checks the files to be read, and then either validates the assets or plays the game
 * through Run(). Errors thrown on the way are caught here and become a message and a code.
 */
#include "app/Runner.h"

#include <cstdio>

#include "runner/AssetCheck.h"
#include "runner/CommandLine.h"
#include "app/DesktopLoop.h"
#include "game/Game.h"
#include "runner/GameSetup.h"
#include "app/HeadlessLoop.h"
#include "runner/RunFiles.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace plimble {

namespace {

// A file the run reads that cannot be used is refused before anything starts.
std::string CheckFilesToRead(const Options& options) {
    const std::pair<const std::string&, const char*> files[] = {
        {options.settingsFile, "settings file"}, {options.sceneFile, "scene file"}, {options.inputFile, "input script"}};
    // An empty path means the option was not given. The first refusal in the list's order is the
    // one reported.
    for (const auto& [path, what] : files)
        if (!path.empty())
            if (std::string refusal = CheckRunFile(path, what); !refusal.empty()) return refusal;
    return {};
}

int Run(const Options& options) {
    // Declared before the setup so that it outlives it: GameSetup's destructor still uses the
    // world's log.
    World world(options.seed);
    try {
        GameSetup setup(world, options);
        // The loop is a temporary, gone at the end of this statement, so it is destroyed before
        // CloseLog() closes the file.
        int code = options.headless ? HeadlessLoop(world, options).Run() : DesktopLoop(world, options, setup.Notice()).Run();
        if (std::string failure = setup.CloseLog(); !failure.empty()) {
            PrintError("plimble: " + failure);
            code = 1;
        }
        return code;
    } catch (const SetupError& e) {
        PrintError("plimble: " + e.message);
        return 1;
    }
}

int CheckOwnAssets(const Options& options) {
    try {
        // Whatever CheckAssets() returns other than 0 becomes 1, which keeps 2 for a bad command
        // line.
        return CheckAssets(AssetsFolder(options), options.sceneFile) == 0 ? 0 : 1;
    } catch (const SetupError& e) {
        std::fprintf(stderr, "plimble: %s\n", e.message.c_str());
        return 1;
    }
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
    Options options;
    try {
        options = ParseCommandLine(args);
    } catch (const CommandLineError& e) {
        PrintError("plimble: " + e.message);
        std::fputs("try plimble --help\n", stderr);
        return 2;
    }
    // Answered before the files are checked, so --help works even beside a --settings file that
    // cannot be used.
    if (options.help) {
        std::printf("%s", Usage());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    }
    if (std::string refusal = CheckFilesToRead(options); !refusal.empty()) {
        PrintError("plimble: " + refusal);
        return 1;
    }
    game::RegisterAllComponents();
    int code = options.checkAssets ? CheckOwnAssets(options) : Run(options);
    // Without --log the log is standard output, which may be a file on a full disk too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Output is buffered, so a failed write may show only at the flush. It turns even a
        // successful run into 1.
        std::fprintf(stderr, "plimble: cannot write to standard output\n");
        code = 1;
    }
    return code;
}

}  // namespace plimble
