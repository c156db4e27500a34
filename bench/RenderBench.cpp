// Drawing through SDL's software renderer, as headless screenshots draw and as the slowest
// window would: a crowd of small sprites, the home scene frame by frame, and the whole
// process up to its first drawn frame. Figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runner/CommandLine.h"
#include "game/Game.h"
#include "runner/GameSetup.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SoftwareTarget.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/AssetReader.h"
#include "platform/services/Services.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// 500 sprites of 64 x 64 pixels on screen (the camera shows 100 pixels a unit), spread over
// the screen; every fifth one is mirrored by a half turn or turned about z.
void BM_Draw500Sprites(benchmark::State& state) {
    game::RegisterAllComponents();
    World world(7);
    world.GetLog().SetSink(nullptr);
    world.GetLog().SetKeepLines(false);
    world.GetServices().assets = std::make_shared<Assets>(PLIMBLE_BENCH_ASSETS, std::make_shared<FileAssetReader>());
    world.GetInput().SetScreenSize(kWidth, kHeight);
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().orthographicSize = kHeight / 200.0f;
    auto sprite = world.GetServices().assets->Get<Sprite>("desk_tile");
    Random& random = world.GetRandom();
    int turned = 0;
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = world.CreateObject("Tile");
        auto& renderer = o.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.sortingOrder = i % 7;
        Transform& t = o.GetTransform();
        t.SetLocalPosition({random.Range(-6.4f, 6.4f), random.Range(-3.6f, 3.6f), 0});
        if (i % 5 == 0) {
            if (turned++ % 2 == 0) t.RotateAround(t.Position(), {0, 1, 0}, 180);
            else t.Rotate({0, 0, 1}, random.Range(5.0f, 355.0f));
        }
    }
    world.RunFrame(0, 1 / 60.0f);

    SoftwareTarget target(kWidth, kHeight);
    SceneRenderer renderer(target.Renderer(), {PLIMBLE_BAKED_FIXTURE_ART_DIR}, UiFontFile());
    for (auto _ : state) {
        renderer.Draw(world);
        benchmark::DoNotOptimize(target.PixelAt(kWidth / 2, kHeight / 2));
    }
    state.counters["turned"] = renderer.Stats().turned;
    state.counters["geometry"] = renderer.Stats().geometry;
}
BENCHMARK(BM_Draw500Sprites)->Unit(benchmark::kMillisecond);

// The game's home scene, set up as a headless run sets it up: each iteration is one frame of
// the game's logic and its drawing.
void BM_MainSceneFrame(benchmark::State& state) {
    game::RegisterAllComponents();
    const testing::ScratchFolder dataDir;
    Options options;
    options.headless = true;
    options.dataDir = dataDir.Path();
    options.logFile = "/dev/null";
    options.width = kWidth;
    options.height = kHeight;
    World world(3);
    GameSetup setup(world, options);
    world.Scenes().LoadCatalogue();
    world.Scenes().LoadNow(0);
    SoftwareTarget target(kWidth, kHeight);
    SceneRenderer renderer(target.Renderer(), BakedArtFolders(), UiFontFile());
    long long frame = 0;
    for (auto _ : state) {
        world.RunFrame(static_cast<double>(frame++) / 60, 1 / 60.0f);
        renderer.Draw(world);
    }
    state.counters["sprites"] = renderer.Stats().sprites;
    state.counters["ui"] = renderer.Stats().uiElements;
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plimble
