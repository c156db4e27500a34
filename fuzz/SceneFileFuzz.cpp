// Fuzzes the scene file reader: any text either builds or fails with a SceneError. Whatever
// names the text holds, every file read lies inside the assets folder; and the state dump
// after a frame, whatever names and texts the objects were given, is well-formed UTF-8 that
// reads back as JSON.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "game/Game.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentType.h"
#include "platform/content/SceneFile.h"
#include "platform/inspect/StateDump.h"
#include "platform/services/Services.h"

namespace {

namespace fs = std::filesystem;
using plimble::fuzz::Require;

// Whether `path` lies inside `folder`, by the path's own parts, written apart from the game's
// name check: no NUL, and no ".." that climbs out once the path is put in its plain form.
bool IsInside(const std::string& folder, const std::string& path) {
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
    return !relative.empty() && relative.is_relative() && *relative.begin() != "..";
}

class InsideOnlyReader final : public plimble::AssetReader {
public:
    std::optional<std::string> Read(const std::string& path) override {
        Require(IsInside(PLIMBLE_ASSETS_DIR, path));
        return files_.Read(path);
    }
    std::vector<std::string> List(const std::string& folder) override {
        Require(IsInside(PLIMBLE_ASSETS_DIR, folder));
        return files_.List(folder);
    }

private:
    plimble::FileAssetReader files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    game::RegisterAllComponents();
    World world;
    world.GetServices().assets = std::make_shared<Assets>(PLIMBLE_ASSETS_DIR, std::make_shared<InsideOnlyReader>());
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto file = ParseSceneFile(text, "fuzz.json");
        LoadSceneObjects(world, *world.GetServices().assets, *file, nullptr);
        world.RunFrame(0, 1.0f / 60);
    } catch (const SceneError&) {
        return 0;
    }
    const std::string dump = StateDumpText(world);
    Require(ValidUtf8(dump) == dump);
    Require(!Json::parse(dump, nullptr, false).is_discarded());
    return 0;
}
