#include "Runner.h"

#include <cstdio>

#include "AssetCheck.h"
#include "CommandLine.h"
#include "DesktopLoop.h"
#include "Game.h"
#include "GameSetup.h"
#include "HeadlessLoop.h"
#include "platform/core/World.h"

namespace plimble {

int RunGame(const std::vector<std::string>& args) {
    Options options;
    try {
        options = ParseCommandLine(args);
    } catch (const CommandLineError& e) {
        std::fprintf(stderr, "plimble: %s\n%s", e.message.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", Usage());
        return 0;
    }
    game::RegisterAllComponents();
    if (options.checkAssets) return CheckAssets(AssetsFolder(options), options.sceneFile) == 0 ? 0 : 1;

    World world(options.seed);
    try {
        GameSetup setup(world, options);
        if (options.headless) return HeadlessLoop(world, options).Run();
        return DesktopLoop(world, options, setup.Notice()).Run();
    } catch (const SetupError& e) {
        std::fprintf(stderr, "plimble: %s\n", e.message.c_str());
        return 1;
    }
}

}  // namespace plimble
