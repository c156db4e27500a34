// The nine puzzle scenes from the game's own assets/ folder: loading one to its first frame,
// and the heaviest moment of a puzzle, its reward: every sticker dragged onto its shadow, then
// balloons rising (and some popped) with stars falling, each frame timed until the reward has
// ended. Figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "runner/GameRun.h"
#include "runner/InputScript.h"
#include "runner/InputScriptPlayer.h"
#include "core/GameManager.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SoftwareTarget.h"
#include "games/BalloonTouch.h"
#include "games/Drag.h"
#include "games/Drop.h"
#include "games/PuzzleGame.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plimble {
namespace {

constexpr const char* kPuzzles[] = {"PuzzlesTwinkle", "PuzzlesSkipToMy",   "PuzzlesRow",
                                    "PuzzlesTisket",  "PuzzlesMary",       "PuzzlesFarmerDell",
                                    "PuzzlesMcDonald", "PuzzlesYankee",    "PuzzlesABCSong"};
constexpr double kRewardSeconds = 16;  // balloons come for 10 s; the last lives 12 s unless popped

// (a) From the home screen: the scene file read, built and made live, then its first frame.
void BM_PuzzleLoad(benchmark::State& state, const char* scene) { TimeSceneLoad(state, scene); }

// A child's solving of the puzzle from `start`: each sticker carried onto its own shadow, a
// group at a time, and then taps on the first balloons. Returns the script and sets `solved`
// to the time of the last drop.
std::string SolvingScript(World& world, double start, double& solved) {
    std::string script;
    const auto games = world.FindComponents<PuzzleGame>();
    if (games.empty()) return script;
    const PuzzleGame& puzzle = *games.front();
    double at = start + 0.5 + 0.38 * static_cast<double>(puzzle.characters.size()) + 1.6;
    for (size_t i = 0; i < puzzle.shadows.size(); ++i) {
        const Drop* drop = puzzle.shadows[i] ? puzzle.shadows[i]->GetComponentInChildren<Drop>() : nullptr;
        if (!drop || !drop->dragItemRef) continue;
        script += std::to_string(at) + " drag @" + drop->dragItemRef->Object().Path() + " @" + drop->Object().Path() + " 0.6\n";
        at += 0.9;
        if ((i + 1) % 3 == 0) at += 1.6;
    }
    solved = at;
    return script;
}

// (b) The reward: logic timed headless (drawn:0), and with drawn:1 each frame also drawn at
// 1280x720 through the software renderer. Counters: the logic and the drawing of a frame at the
// 99th percentile, balloons popped by taps at the balloons' places, and the live objects
// before the reward, at its height and once it has ended.
void BM_PuzzleReward(benchmark::State& state, const char* scene) {
    game::RegisterAllComponents();
    std::vector<double> logic, drawing;  // microseconds, milliseconds
    double before = 0, peak = 0, after = 0, popped = 0;
    for (auto _ : state) {
        BenchGame game;
        SoftwareTarget target(kWidth, kHeight);
        SceneRenderer renderer(target.Renderer(), BakedArtFolders(), UiFontFile());
        if (!game.GoTo(scene)) {
            state.SkipWithError("the scene did not become active");
            return;
        }
        World& world = game.world();
        double solved = 0;
        InputScriptPlayer fingers(ParseInputScript(SolvingScript(world, game.Time(), solved), "solve"), AimAtObjects(world));
        while (game.Time() < solved) {
            fingers.Step(game.Time()).ApplyTo(world.GetInput());
            game.Frame();
            if (state.range(0)) renderer.Draw(world);  // the scene's own pictures are made by now
        }
        before = static_cast<double>(LiveObjects(world));
        const double end = solved + kRewardSeconds;
        double nextPop = solved + 1.5;
        while (game.Time() < end) {
            fingers.Step(game.Time()).ApplyTo(world.GetInput());
            // A child pops a balloon every second or so.
            if (game.Time() >= nextPop) {
                for (auto* balloon : world.FindComponents<BalloonTouch>())
                    if (!balloon->Blasted()) {
                        PointerEvent tap;
                        balloon->OnTap(tap);
                        ++popped;
                        break;
                    }
                nextPop += 1;
            }
            const auto t0 = Clock::now();
            game.Frame();
            const auto t1 = Clock::now();
            if (state.range(0)) renderer.Draw(world);
            const auto t2 = Clock::now();
            logic.push_back(Micros(t1 - t0));
            if (state.range(0)) drawing.push_back(Micros(t2 - t1) / 1000);
            peak = std::max(peak, static_cast<double>(LiveObjects(world)));
        }
        for (int frame = 0; frame < 10 * kFps; ++frame) game.Frame();
        after = static_cast<double>(LiveObjects(world));
        if (PuzzleGame::stickerCompleteCounter != static_cast<int>(world.FindComponents<PuzzleGame>().front()->shadows.size()))
            state.SkipWithError("the puzzle was not solved");
        if (!world.FirstError().empty()) state.SkipWithError(world.FirstError().c_str());
    }
    std::sort(logic.begin(), logic.end());
    state.counters["logic_p99_us"] = logic[logic.size() * 99 / 100];
    state.counters["logic_max_us"] = logic.back();
    if (!drawing.empty()) {
        std::sort(drawing.begin(), drawing.end());
        state.counters["draw_p99_ms"] = drawing[drawing.size() * 99 / 100];
        state.counters["draw_max_ms"] = drawing.back();
    }
    state.counters["popped"] = popped;
    state.counters["objects_before"] = before;
    state.counters["objects_peak"] = peak;
    state.counters["objects_after"] = after;
}

const bool kRegistered = [] {
    for (const char* scene : kPuzzles) {
        const std::string name = std::string("/") + scene;
        benchmark::RegisterBenchmark(("BM_PuzzleLoad" + name).c_str(), BM_PuzzleLoad, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PuzzleReward" + name).c_str(), BM_PuzzleReward, scene)
            ->ArgName("drawn")
            ->Arg(0)
            ->Arg(1)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace plimble
