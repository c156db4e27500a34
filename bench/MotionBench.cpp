// The motion toolkit's per-frame cost against the length of what it moves: a parallax strip
// and a layered scroller of 10 and of 1,000 pieces must cost the same. The component's own
// step is timed alone (the engine's frame also visits every piece's renderer, which grows
// with the strip whoever moves it); the whole frame is timed too, to show that share.
// Figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/Game.h"
#include "motion/MoveScene.h"
#include "motion/Parallax.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {
namespace {

constexpr float kFrame = 1.0f / 60;    // seconds
constexpr int kIterations = 200'000;   // frames: 20,000 units of drift at most, where a float still resolves 0.002

// The components with their step opened up, so that it can be timed without the frame around it.
class BenchParallax : public Parallax {
public:
    static void Describe(ComponentType::Builder<BenchParallax>&) {}
    using Parallax::Step;
};

class BenchMoveScene : public MoveScene {
public:
    static void Describe(ComponentType::Builder<BenchMoveScene>&) {}
    using MoveScene::Step;
};

void Register() {
    static bool done = [] {
        game::RegisterAllComponents();
        ComponentRegistry::Global().Add<BenchParallax>("BenchParallax");
        ComponentRegistry::Global().Add<BenchMoveScene>("BenchMoveScene");
        return true;
    }();
    (void)done;
}

std::shared_ptr<const Sprite> UnitSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "bench_piece";
    sprite->widthPixels = Sprite::kDefaultPixelsPerUnit;
    sprite->heightPixels = Sprite::kDefaultPixelsPerUnit;
    return sprite;
}

void AddCamera(World& world) {
    SceneObject& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetLocalPosition({0, 0, -10});
    o.AddComponent<Camera>();
}

// `count` unit-wide pieces side by side, trailing from the view's left edge (or, for a strip
// drifting right, from its right edge) so that the trailing piece is the one on the edge
// whatever the length; the camera sees x from -8.9 to 8.9.
void AddPieces(World& world, SceneObject& parent, int count, bool isFromRightEdge = false) {
    auto sprite = UnitSprite();
    float first = isFromRightEdge ? 9.0f - static_cast<float>(count - 1) : -9.0f;
    for (int i = 0; i < count; ++i) {
        SceneObject& piece = world.CreateObject("Piece" + std::to_string(i), &parent);
        piece.GetTransform().SetLocalPosition({first + static_cast<float>(i), 0, 0});
        piece.AddComponent<SpriteRenderer>().sprite = sprite;
    }
}

// A strip drifting 6 units a second: one piece carried over every ten frames, whatever its length.
BenchParallax& MakeStrip(World& world, int pieces, float direction) {
    AddCamera(world);
    SceneObject& strip = world.CreateObject("Strip");
    AddPieces(world, strip, pieces, /*isFromRightEdge=*/direction > 0);
    auto& parallax = strip.AddComponent<BenchParallax>();
    parallax.speed = {6, 0};
    parallax.direction = {direction, 0};
    world.RunFrame(0, kFrame);
    return parallax;
}

// Args: pieces, direction (-1 leftward, +1 rightward).
void BM_ParallaxStep(benchmark::State& state) {
    Register();
    World world;
    BenchParallax& parallax = MakeStrip(world, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    for (auto _ : state) parallax.Step();
}

void BM_ParallaxFrame(benchmark::State& state) {
    Register();
    World world;
    MakeStrip(world, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        world.RunFrame(static_cast<double>(frame) * kFrame, kFrame);
    }
}

// Three layers sharing `pieces` pieces, scrolling left with ends far away.
void BM_MoveSceneStep(benchmark::State& state) {
    Register();
    World world;
    AddCamera(world);
    auto& scroller = world.CreateObject("Scroller").AddComponent<BenchMoveScene>();
    const float speeds[] = {1, 2, 3};  // world units per second
    for (int i = 0; i < 3; ++i) {
        SceneObject& layer = world.CreateObject("Layer" + std::to_string(i));
        AddPieces(world, layer, static_cast<int>(state.range(0)) / 3);
        scroller.layers.push_back({Ref<SceneObject>(layer), speeds[i]});
    }
    scroller.sceneLimitEnd = -1e9f;
    scroller.moveDirection = -1;
    scroller.isMoving = true;
    world.RunFrame(0, kFrame);
    for (auto _ : state) scroller.Step();
}

BENCHMARK(BM_ParallaxStep)
    ->Args({10, -1})
    ->Args({1000, -1})
    ->Args({10, 1})
    ->Args({1000, 1})
    ->Iterations(kIterations)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ParallaxFrame)
    ->Args({10, -1})
    ->Args({1000, -1})
    ->Iterations(kIterations / 10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSceneStep)->Arg(12)->Arg(1200)->Iterations(kIterations)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace plimble
