#pragma once
// The game as the benchmarks run it: set up as a headless run sets it up, on its home screen
// after the first frame, stepped at 60 frames a second; and what they count with it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "runner/CommandLine.h"
#include "game/Game.h"
#include "runner/GameSetup.h"
#include "core/GameManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plimble {

using Clock = std::chrono::steady_clock;

constexpr int kFps = 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

inline double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The game on its home screen, as a headless run sets it up, after the first frame.
class BenchGame {
public:
    BenchGame() : world_(1), setup_(world_, HeadlessOptions()) {
        world_.GetLog().SetConsoleSink([](const std::string&) {});  // the data folder's name, each run
        world_.GetLog().SetKeepLines(false);
        world_.Scenes().LoadCatalogue();
        world_.Scenes().LoadNow(0);
        Frame();
    }
    World& world() { return world_; }
    [[nodiscard]] double Time() const { return static_cast<double>(frame_) / kFps; }

    void Frame() {
        world_.RunFrame(static_cast<double>(frame_) / kFps, 1.0f / kFps);
        ++frame_;
    }
    // Goes to `scene` the way the game's controls do; true once it is live, after its first
    // frame.
    bool GoTo(const char* scene) {
        const int index = world_.Scenes().IndexOf(scene);
        if (index < 0) return false;
        game::GoToScene(world_, index);
        for (int frame = 0; frame < 10 * kFps && world_.Scenes().Active().index != index; ++frame) Frame();
        return world_.Scenes().Active().index == index && world_.FirstError().empty();
    }

private:
    static Options HeadlessOptions() {
        Options options;
        options.headless = true;
        options.offline = true;
        options.logFile = "/dev/null";
        // With the test ads filling, as the benchmarks have always measured the game.
        options.settingsFile = PLIMBLE_BENCH_SETTINGS;
        options.width = kWidth;
        options.height = kHeight;
        return options;
    }

    World world_;
    GameSetup setup_;
    long long frame_ = 0;
};

// From the home screen: the scene file read, built and made live, then its first frame; back
// home between iterations.
inline void TimeSceneLoad(benchmark::State& state, const char* scene) {
    game::RegisterAllComponents();
    BenchGame game;
    const int index = game.world().Scenes().IndexOf(scene);
    for (auto _ : state) {
        GameManager::level = static_cast<SceneIndex>(index);
        const auto start = Clock::now();
        game.world().Scenes().LoadNow(index);
        game.Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        game.world().Scenes().LoadNow(0);
        game.Frame();
    }
    if (!game.world().FirstError().empty()) state.SkipWithError(game.world().FirstError().c_str());
}

// Every object under `object`, itself included.
inline size_t CountObjects(const SceneObject& object) {
    size_t count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i) count += CountObjects(*object.Child(i));
    return count;
}

inline size_t LiveObjects(const World& world) {
    size_t count = 0;
    for (const auto& root : world.Roots()) count += CountObjects(*root);
    return count;
}


}  // namespace plimble
