// The cost of the object tree's depth and size: a frame of sprites in chains of parents
// against the same sprites as roots, and a scene of 100,000 objects loaded and torn down.
// Figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "game/Game.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/AssetReader.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

// Sways its object about its first place, as a bobbing character or a swinging sign does.
class Sway : public Component {
public:
    Vector3 home;

protected:
    void OnStart() override { home = GetTransform().LocalPosition(); }
    void Step() override {
        const float phase = static_cast<float>(GetWorld().Time()) * 3;
        GetTransform().SetLocalPosition(home + Vector3{0.1f * std::sin(phase), 0, 0});
    }
};

constexpr int kSprites = 1000;

// 1,000 sprites in chains of `depth` (1: every sprite a root), every tenth one swaying. A
// frame is the engine's frame followed by what the renderer reads: the tree in order and
// three corners of every sprite in the world.
void BM_SpriteFrame(benchmark::State& state) {
    game::RegisterAllComponents();
    const int depth = static_cast<int>(state.range(0));
    World world(7);
    world.GetServices().assets = std::make_shared<Assets>(PLIMBLE_BENCH_ASSETS, std::make_shared<FileAssetReader>());
    auto sprite = world.GetServices().assets->Get<Sprite>("desk_tile");
    SceneObject* parent = nullptr;
    for (int i = 0; i < kSprites; ++i) {
        if (i % depth == 0) parent = nullptr;
        SceneObject& o = world.CreateObject("Tile" + std::to_string(i), parent);
        o.GetTransform().SetLocalPosition({0.01f * static_cast<float>(i % 50), 0.02f, 0});
        o.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 0.5f));
        o.AddComponent<SpriteRenderer>().sprite = sprite;
        if (i % 10 == 0) o.AddComponent<Sway>();
        parent = &o;
    }
    long long frame = 0;
    float sum = 0;
    for (auto _ : state) {
        ++frame;
        world.RunFrame(static_cast<double>(frame) / 60.0, 1.0f / 60.0f);
        world.ForEachObject([&](SceneObject& object) {
            const auto* renderer = object.GetComponent<SpriteRenderer>();
            if (!renderer || !renderer->IsActiveAndEnabled()) return;
            const Transform& t = object.GetTransform();
            sum += t.TransformPoint(Vector2{-0.5f, -0.5f}).x + t.TransformPoint(Vector2{0.5f, -0.5f}).y +
                   t.TransformPoint(Vector2{-0.5f, 0.5f}).x;
        });
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SpriteFrame)->ArgName("depth")->Arg(1)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 100,000 root objects, each with a sprite, from the text of a scene file to every object
// live, then the scene change that destroys them and the frame that frees them.
void BM_LoadAndTearDown100000(benchmark::State& state) {
    game::RegisterAllComponents();
    std::string text = "{ \"objects\": [\n";
    for (int i = 0; i < 100000; ++i) {
        if (i) text += ",\n";
        text += "  { \"name\": \"Tile" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 97) +
                ", " + std::to_string(i % 13) + ", 0], \"components\": [ { \"type\": \"SpriteRenderer\", " +
                "\"sprite\": \"desk_tile\", \"sortingOrder\": " + std::to_string(i % 7) + " } ] }";
    }
    text += "\n] }\n";
    World world;
    world.GetServices().assets = std::make_shared<Assets>(PLIMBLE_BENCH_ASSETS, std::make_shared<FileAssetReader>());
    for (auto _ : state) {
        auto data = ParseSceneFile(text, "huge.json");
        LoadSceneObjects(world, *world.GetServices().assets, *data, nullptr);
        world.DestroyNonSurviving();
        world.RunFrame(0, 0);
    }
}
BENCHMARK(BM_LoadAndTearDown100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plimble
