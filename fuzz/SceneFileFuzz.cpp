// Fuzzes the scene file reader: any text either builds or fails with a SceneError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/Game.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentType.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    game::RegisterAllComponents();
    World world;
    world.GetServices().assets = std::make_shared<Assets>(PLIMBLE_ASSETS_DIR, std::make_shared<FileAssetReader>());
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto file = ParseSceneFile(text, "fuzz.json");
        LoadSceneObjects(world, *world.GetServices().assets, *file, nullptr);
        world.RunFrame(0, 1.0f / 60);
    } catch (const SceneError&) {
    }
    return 0;
}
