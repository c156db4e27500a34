#include "Runner.h"

#include <cstdio>
#include <fstream>

#include "AssetCheck.h"
#include "CommandLine.h"
#include "Game.h"
#include "GameSetup.h"
#include "HeadlessLoop.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/LoadContext.h"

namespace plimble {

namespace {



}  // namespace

int RunGame(const std::vector<std::string>& args) {
    Options options;
    try {
        options = ParseCommandLine(args);
    } catch (const CommandLineError& e) {
        std::fprintf(stderr, "plimble: %s\n%s", e.message.c_str(), Usage());
        return 2;
    }
    game::RegisterAllComponents();
    if (options.checkAssets) return CheckAssets(AssetsFolder(options), options.sceneFile) == 0 ? 0 : 1;
    if (!options.headless) {
        std::fprintf(stderr, "plimble: this build has no desktop window yet; run it with --headless\n");
        return 2;
    }

    World world(options.seed);
    try {
        GameSetup setup(world, options);
        HeadlessLoop loop(world, options);
        return loop.Run();
    } catch (const SetupError& e) {
        std::fprintf(stderr, "plimble: %s\n", e.message.c_str());
        return 1;
    }
}

}  // namespace plimble
