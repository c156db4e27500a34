// The whole game played once, by the play-through's input script
// (tests/fixtures/playthrough/playthrough.txt), with every frame timed and put down to the
// scene on screen: the game's logic headless (drawn:0), and with drawn:1 also the drawing
// of each frame at 1280x720 through the software renderer. Times are CPU time of the main
// thread. The frames of a scene change (from the load's start to the new scene's first
// frame, its component set-up included) are its load, not its logic. bench/run prints the
// counters as a table; figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "runner/GameRun.h"
#include "runner/InputScript.h"
#include "runner/InputScriptPlayer.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SoftwareTarget.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

const std::string kScript = std::string(PLIMBLE_BENCH_ASSETS) + "/../playthrough/playthrough.txt";

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct SceneFigures {
    std::vector<double> logic, drawing, loads;  // µs a frame, µs a frame, µs a load
};

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }
double P99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() * 99 / 100];
}

void BM_PlayThrough(benchmark::State& state) {
    game::RegisterAllComponents();
    const bool drawn = state.range(0) != 0;
    const InputScript script = LoadInputScript(kScript);
    double end = 0;
    for (const InputEvent& e : script.events) end = std::max(end, e.time + e.seconds);
    end += 3;
    std::map<std::string, SceneFigures> scenes;
    double wall = 0;
    for (auto _ : state) {
        scenes.clear();
        BenchGame game;
        World& world = game.world();
        SoftwareTarget target(kWidth, kHeight);
        SceneRenderer renderer(target.Renderer(), BakedArtFolders(), UiFontFile());
        // Scene loads have their pictures prepared ahead, as in the window.
        struct LentPictures {
            Services& services;
            bool lent;
            ~LentPictures() {
                if (lent) services.pictures = nullptr;
            }
        } lent{world.GetServices(), drawn};
        if (drawn) lent.services.pictures = &renderer.Pictures();
        InputScriptPlayer fingers(script, AimAtObjects(world));
        const auto wallStart = Clock::now();
        double loading = 0;         // µs of the scene change under way
        bool isFirstFrame = false;  // the new scene's set-up runs in its first frame
        while (game.Time() < end) {
            const bool isLoad = world.Scenes().IsLoading() || isFirstFrame;
            const int before = world.Scenes().Active().index;
            InputFrame in = fingers.Step(game.Time());
            if (!in.errors.empty()) {
                state.SkipWithError(in.errors.front().c_str());
                return;
            }
            in.ApplyTo(world.GetInput());
            const auto frameWall = Clock::now();
            const double t0 = CpuMicros();
            game.Frame();
            const double t1 = CpuMicros();
            if (drawn) renderer.Draw(world);
            const double t2 = CpuMicros();
            if (!world.FirstError().empty()) {
                state.SkipWithError(world.FirstError().c_str());
                return;
            }
            SceneFigures& scene = scenes[world.Scenes().Active().name];
            isFirstFrame = world.Scenes().Active().index != before;
            if (isLoad || isFirstFrame) {
                loading += t1 - t0;
                if (!isFirstFrame && !world.Scenes().IsLoading()) {
                    scene.loads.push_back(loading);
                    loading = 0;
                }
            } else {
                scene.logic.push_back(t1 - t0);
            }
            if (drawn) scene.drawing.push_back(t2 - t1);
            // A load waits for its pictures on the clock: keep to it, so that the script's
            // steps still come after what they wait for.
            if (drawn && world.Scenes().IsLoading())
                std::this_thread::sleep_until(frameWall + std::chrono::microseconds(1000000 / kFps));
        }
        wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    }
    state.counters["wall_s"] = wall;
    for (const auto& [name, s] : scenes) {
        if (!s.logic.empty()) {
            state.counters[name + "/logic_mean_us"] = Mean(s.logic);
            state.counters[name + "/logic_p99_us"] = P99(s.logic);
        }
        if (!s.drawing.empty()) {
            state.counters[name + "/draw_mean_ms"] = Mean(s.drawing) / 1000;
            state.counters[name + "/draw_p99_ms"] = P99(s.drawing) / 1000;
        }
        if (!s.loads.empty()) state.counters[name + "/load_max_ms"] = *std::max_element(s.loads.begin(), s.loads.end()) / 1000;
    }
}

BENCHMARK(BM_PlayThrough)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace plimble
