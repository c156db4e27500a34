// The engine's own costs: stepping a busy scene and an empty one, and loading a large scene
// file. Figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

// Steps toward a target at its speed and picks a new target from the seeded random source
// on arrival.
class Seeker : public Component {
public:
    static void Describe(ComponentType::Builder<Seeker>& type) {
        type.Field("speed", &Seeker::speed).Field("target", &Seeker::target).Field("buddy", &Seeker::buddy);
    }
    float speed = 2;  // world units per second
    Vector3 target;
    Ref<SceneObject> buddy;

protected:
    void Step() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(MoveTowards(t.LocalPosition(), target, speed * GetWorld().DeltaTime()));
        if (SamePoint(t.LocalPosition(), target)) {
            Random& r = GetWorld().GetRandom();
            target = {r.Range(-10.0f, 10.0f), r.Range(-5.0f, 5.0f), 0};
        }
    }
};

// Reads its object's position and counts frames.
class Watcher : public Component {
public:
    static void Describe(ComponentType::Builder<Watcher>&) {}
    long long frames = 0;
    float sum = 0;

protected:
    void Step() override {
        sum += GetTransform().Position().x;
        ++frames;
    }
};

// Runs `count` routines that each wait 0.1 to 1.0 s and then toggle an object's activity.
class Toggler : public Component {
public:
    std::vector<Ref<SceneObject>> objects;
    Routine Toggle(Ref<SceneObject> object) {
        for (;;) {
            co_await Wait(GetWorld().GetRandom().Range(0.1f, 1.0f));
            if (object) object->SetActive(!object->ActiveSelf());
        }
    }
};

void Register() {
    static bool done = [] {
        game::RegisterAllComponents();
        ComponentRegistry::Global().Add<Seeker>("BenchSeeker");
        ComponentRegistry::Global().Add<Watcher>("BenchWatcher");
        return true;
    }();
    (void)done;
}

void RunFrames(benchmark::State& state, World& world) {
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        world.RunFrame(static_cast<double>(frame) / 60.0, 1.0f / 60.0f);
    }
}

void BusyScene(benchmark::State& state, bool withWatcher) {
    Register();
    World world(7);
    std::vector<Ref<SceneObject>> objects;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = world.CreateObject("Seeker" + std::to_string(i));
        o.AddComponent<Seeker>().target = {static_cast<float>(i % 20) - 10, 0, 0};
        if (withWatcher) o.AddComponent<Watcher>();
        objects.emplace_back(o);
    }
    auto& toggler = world.CreateObject("Toggler").AddComponent<Toggler>();
    world.RunFrame(0, 1.0f / 60.0f);
    for (int i = 0; i < 200; ++i) toggler.StartRoutine("toggle", toggler.Toggle(objects[static_cast<size_t>(i * 5)]));
    RunFrames(state, world);
}

void BM_BusyScene(benchmark::State& state) { BusyScene(state, false); }
void BM_BusySceneTwoComponents(benchmark::State& state) { BusyScene(state, true); }

void BM_EmptyScene(benchmark::State& state) {
    Register();
    World world;
    world.CreateObject("Main Camera");
    RunFrames(state, world);
}

// A 500-object scene as the game's scenes are written: each object with a drawing, a collider
// and a component whose fields refer to other objects, and a drawn child, so that reading,
// asset look-ups and reference resolution are all part of the cost.
std::string LargeSceneText(int count) {
    std::string text = "// generated for the load benchmark\n{ \"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        if (i) text += ",\n";
        text += "  { \"name\": \"Object" + n + "\", \"tag\": \"Untagged\", \"active\": true,\n" +
                "    \"position\": [" + std::to_string(i % 37) + ".25, -" + std::to_string(i % 11) +
                ".5, 0], \"rotation\": 0, \"scale\": [1, 1, 1],\n" +
                "    \"components\": [\n" +
                "      { \"type\": \"SpriteRenderer\", \"sprite\": \"draw_card\", \"color\": [1, 0.92, 0.016, 1],\n" +
                "        \"sortingLayerName\": \"Default\", \"sortingOrder\": " + std::to_string(i % 12) + " },\n" +
                "      { \"type\": \"BoxCollider2D\", \"size\": [1.5, 2.25], \"offset\": [0, 0.125] },\n" +
                "      { \"type\": \"BenchSeeker\", \"speed\": 2.5, \"target\": [1.5, 2.5, 0],\n" +
                "        \"buddy\": \"Object" + std::to_string((i * 7 + 3) % count) + "/Child\" } ],\n" +
                "    \"children\": [\n" +
                "      { \"name\": \"Child\", \"position\": [0, 1, 0], \"scale\": [0.8, 0.8, 1],\n" +
                "        \"components\": [ { \"type\": \"SpriteRenderer\", \"sprite\": \"draw_icon\", " +
                "\"sortingOrder\": " + std::to_string(i % 12 + 1) + " },\n" +
                "                        { \"type\": \"BenchWatcher\" } ] } ] }";
    }
    text += "\n] }\n";
    return text;
}

void BM_LoadSceneFile(benchmark::State& state) {
    Register();
    const std::string text = LargeSceneText(500);
    state.counters["bytes"] = static_cast<double>(text.size());
    World world;
    world.GetServices().assets =
        std::make_shared<Assets>(PLIMBLE_BENCH_ASSETS, std::make_shared<FileAssetReader>());
    for (auto _ : state) {
        auto data = ParseSceneFile(text, "large.json");
        LoadSceneObjects(world, *world.GetServices().assets, *data, nullptr);
        state.PauseTiming();
        world.DestroyNonSurviving();
        world.RunFrame(0, 0);  // frees what was destroyed
        state.ResumeTiming();
    }
}

// The text alone, to show what reading the JSON costs of the whole load.
void BM_ParseSceneFile(benchmark::State& state) {
    const std::string text = LargeSceneText(500);
    for (auto _ : state) benchmark::DoNotOptimize(ParseSceneFile(text, "large.json"));
}

BENCHMARK(BM_BusyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusySceneTwoComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plimble
