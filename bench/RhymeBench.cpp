// The nine rhyme scenes as the game runs them, read from the game's own assets/ folder: loading
// one to its first frame, the logic of every frame of its story, drawing it, and the frame
// in which its song starts through the sound device. Figures and goals are in
// bench/README.md.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "app/Instruments.h"
#include "runner/CommandLine.h"
#include "runner/GameRun.h"
#include "runner/InputScript.h"
#include "runner/InputScriptPlayer.h"
#include "game/Game.h"
#include "runner/GameSetup.h"
#include "core/GameManager.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SdlAudioOutput.h"
#include "sdl/SoftwareTarget.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/Assets.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

constexpr double kStorySeconds = 150;     // longer than any rhyme's song and its ending
constexpr double kSongSearchSeconds = 20;  // a song starts within this of its scene being asked for
// Headless frames run far faster than the clock: the load's wait for its sounds is on the clock.
constexpr std::chrono::seconds kSongSearchWallTime{5};
constexpr float kSongMinSeconds = 30;      // longer than any sound effect: a clip this long is a song

struct Rhyme {
    const char* scene;
    const char* song;  // its clip in assets/audio
};
constexpr Rhyme kRhymes[] = {
    {"RhymesMary", "song_mary"},
    {"RhymesABCSong", "song_abc"},
    {"RhymesSkipToMy", "song_skipto"},
    {"RhymesTisket", "song_tisket"},
    {"RhymesFarmerDell", "song_farmer"},
    {"RhymesMcDonald", "song_mcdonald"},
    {"RhymesTwinkle", "song_twinkle"},
    {"RhymesRow", "song_row"},
    {"RhymesYankee", "song_yankee"},
};

// (a) From the home screen: the scene file read, built and made live, then its first frame.
void BM_RhymeLoad(benchmark::State& state, const Rhyme& rhyme) { TimeSceneLoad(state, rhyme.scene); }

// (b) The game's logic, without drawing, frame by frame through the story at 60 frames a
// second from the scene going live; the time is that of the frames, and the counters their
// mean, 99th percentile and longest.
void BM_RhymeStoryLogic(benchmark::State& state, const Rhyme& rhyme) {
    game::RegisterAllComponents();
    std::vector<double> frames;  // microseconds
    for (auto _ : state) {
        BenchGame game;
        if (!game.GoTo(rhyme.scene)) {
            state.SkipWithError("the scene did not become active");
            return;
        }
        auto total = Clock::duration::zero();
        const double end = game.Time() + kStorySeconds;
        while (game.Time() < end) {
            const auto start = Clock::now();
            game.Frame();
            const auto took = Clock::now() - start;
            total += took;
            frames.push_back(Micros(took));
        }
        state.SetIterationTime(std::chrono::duration<double>(total).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["mean_us"] = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["max_us"] = frames.back();
}

// (c) One frame of the scene at a moment of its story (seconds after it went live), drawn
// through the software renderer. The first drawing, which decodes the pictures, is left out.
void BM_RhymeDraw(benchmark::State& state, const Rhyme& rhyme) {
    game::RegisterAllComponents();
    BenchGame game;
    if (!game.GoTo(rhyme.scene)) {
        state.SkipWithError("the scene did not become active");
        return;
    }
    const double moment = game.Time() + static_cast<double>(state.range(0));
    while (game.Time() < moment) game.Frame();
    SoftwareTarget target(kWidth, kHeight);
    SceneRenderer renderer(target.Renderer(), BakedArtFolders(), UiFontFile());
    renderer.Draw(game.world());
    for (auto _ : state) {
        renderer.Draw(game.world());
        benchmark::DoNotOptimize(target.PixelAt(kWidth / 2, kHeight / 2));
    }
    state.counters["sprites"] = renderer.Stats().sprites;
    state.counters["ui"] = renderer.Stats().uiElements;
}

// (c') Every frame as a child sees it: from the home screen, through the loading overlay and
// the whole story, each frame stepped and drawn at 1280x720 with the renderer's caches cold
// at the start, as they are when the scene is first opened. The renderer prepares the scene's
// pictures for its load, as the window's does. The counters are the first frame of the scene,
// the 99th percentile and the longest frame, in milliseconds.
void BM_RhymeFramesDrawn(benchmark::State& state, const Rhyme& rhyme) {
    game::RegisterAllComponents();
    std::vector<double> frames;  // milliseconds
    double first = 0;
    for (auto _ : state) {
        BenchGame game;
        SoftwareTarget target(kWidth, kHeight);
        SceneRenderer renderer(target.Renderer(), BakedArtFolders(), UiFontFile());
        struct LentPictures {
            Services& services;
            ~LentPictures() { services.pictures = nullptr; }
        } lent{game.world().GetServices()};
        lent.services.pictures = &renderer.Pictures();
        renderer.Draw(game.world());
        const int index = game.world().Scenes().IndexOf(rhyme.scene);
        game::GoToScene(game.world(), index);
        auto total = Clock::duration::zero();
        bool live = false;
        double end = game.Time() + kStorySeconds;
        while (game.Time() < end) {
            const auto start = Clock::now();
            game.Frame();
            renderer.Draw(game.world());
            const auto took = Clock::now() - start;
            total += took;
            frames.push_back(Micros(took) / 1000);
            if (!live && game.world().Scenes().Active().index == index) {
                live = true;
                first = frames.back();
                end = game.Time() + kStorySeconds;
            }
        }
        if (!live) {
            state.SkipWithError("the scene did not become active");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(total).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["first_ms"] = first;
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["max_ms"] = frames.back();
}

// (e) A burst of effects in the twinkle scene: ten taps in one second on its moon (which
// starts the falling stars), its little stars, its owl and its fireflies, each frame stepped
// until every effect has ended, and with `drawn:1` each also drawn at 1280x720. Logic is timed
// headless as in the story benchmarks (`drawn:0`): drawn frames likely leave it a cold cache. The
// counters: the logic and the drawing of a frame at the 99th percentile, and the live objects
// before, at the height of the burst and after it.
void BM_EffectsBurst(benchmark::State& state) {
    game::RegisterAllComponents();
    constexpr const char* kProps[] = {"NightSky/Sky0/Moon",     "NightSky/Sky0/Little1", "NightSky/Sky0/Little3",
                                      "NightNear/Near0/Owl",    "NightNear/Near0/Firefly0", "NightSky/Sky0/Little2",
                                      "NightSky/Sky0/Little4",  "NightNear/Near0/Firefly1", "NightSky/Sky0/Little5",
                                      "NightNear/Near0/Firefly2"};
    std::vector<double> logic, drawing;  // microseconds, milliseconds
    double before = 0, peak = 0, after = 0;
    for (auto _ : state) {
        BenchGame game;
        SoftwareTarget target(kWidth, kHeight);
        SceneRenderer renderer(target.Renderer(), BakedArtFolders(), UiFontFile());
        if (!game.GoTo("RhymesTwinkle")) {
            state.SkipWithError("the scene did not become active");
            return;
        }
        for (int frame = 0; frame < kFps; ++frame) {
            game.Frame();
            renderer.Draw(game.world());
        }
        before = static_cast<double>(LiveObjects(game.world()));
        std::string script;
        const double start = game.Time() + 0.05;
        for (size_t i = 0; i < std::size(kProps); ++i)
            script += std::to_string(start + 0.1 * static_cast<double>(i)) + " tap @" + kProps[i] + "\n";
        World& world = game.world();
        InputScriptPlayer taps(ParseInputScript(script, "burst"), AimAtObjects(world));
        const double end = start + 20;  // the longest effect, the falling stars, is over by then
        while (game.Time() < end) {
            taps.Step(game.Time()).ApplyTo(world.GetInput());
            auto t0 = Clock::now();
            game.Frame();
            auto t1 = Clock::now();
            if (state.range(0)) renderer.Draw(world);
            auto t2 = Clock::now();
            logic.push_back(Micros(t1 - t0));
            if (state.range(0)) drawing.push_back(Micros(t2 - t1) / 1000);
            peak = std::max(peak, static_cast<double>(LiveObjects(world)));
        }
        after = static_cast<double>(LiveObjects(world));
        if (!world.FirstError().empty()) state.SkipWithError(world.FirstError().c_str());
    }
    std::sort(logic.begin(), logic.end());
    state.counters["logic_p99_us"] = logic[logic.size() * 99 / 100];
    if (!drawing.empty()) {
        std::sort(drawing.begin(), drawing.end());
        state.counters["draw_p99_ms"] = drawing[drawing.size() * 99 / 100];
        state.counters["draw_max_ms"] = drawing.back();
    }
    state.counters["objects_before"] = before;
    state.counters["objects_peak"] = peak;
    state.counters["objects_after"] = after;
}

// The sound device on SDL's dummy driver, noting when a song starts. Unless `prepares`, it
// gets nothing ready ahead, as the output did before scene loads prepared their sounds.
class SongWatch final : public AudioOutput {
public:
    explicit SongWatch(bool prepares) : prepares_(prepares) {}
    void Play(int voice, const AudioClip& clip, float volume, bool loop) override {
        songStarted = songStarted || clip.Length() >= kSongMinSeconds;
        device_->Play(voice, clip, volume, loop);
    }
    void Stop(int voice) override { device_->Stop(voice); }
    void SetVolume(int voice, float volume) override { device_->SetVolume(voice, volume); }
    void Prepare(const AudioClip& clip) override {
        if (prepares_) device_->Prepare(clip);
    }
    [[nodiscard]] bool IsPrepared(const AudioClip& clip) const override {
        return !prepares_ || device_->IsPrepared(clip);
    }
    [[nodiscard]] bool HasDevice() const { return device_->HasDevice(); }

    bool songStarted = false;

private:
    // As the window's: the songs on the SoundFont's instruments.
    static std::unique_ptr<SdlAudioOutput> OpenDummy() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return std::make_unique<SdlAudioOutput>(SdlAudioOutput::kDefaultKeptBytes, SdlAudioOutput::RenderHook{},
                                                GameInstruments());
    }
    const bool prepares_;
    std::unique_ptr<SdlAudioOutput> device_ = OpenDummy();
};

// (d) The wall time of the frame in which the scene's song starts, with the sound device on
// the dummy driver; prepared:0 is the output that renders a song when it first plays. The
// counter is the longest frame from the control asking for the scene to the song's start.
void BM_RhymeSongFirstFrame(benchmark::State& state, const Rhyme& rhyme) {
    game::RegisterAllComponents();
    double longest = 0;
    for (auto _ : state) {
        BenchGame game;
        auto watch = std::make_unique<SongWatch>(state.range(0) != 0);
        SongWatch& song = *watch;
        if (!song.HasDevice()) {
            state.SkipWithError("no dummy sound device");
            return;
        }
        game.world().GetServices().audio = std::move(watch);
        const int index = game.world().Scenes().IndexOf(rhyme.scene);
        game::GoToScene(game.world(), index);
        double took = 0;
        const double giveUp = game.Time() + kSongSearchSeconds;
        const auto wallGiveUp = Clock::now() + kSongSearchWallTime;
        while (!song.songStarted && (game.Time() < giveUp || Clock::now() < wallGiveUp)) {
            const auto start = Clock::now();
            game.Frame();
            took = std::chrono::duration<double>(Clock::now() - start).count();
            longest = std::max(longest, took);
        }
        if (!song.songStarted) {
            state.SkipWithError("no song started: the scene has no sound source playing one yet");
            return;
        }
        state.SetIterationTime(took);
    }
    state.counters["longest_ms"] = longest * 1000;
}

// The song's clip alone (on the SoundFont): the wall time of its first Play on a fresh output, unprepared
// (prepared:0) or once the output reports it prepared (prepared:1).
void BM_SongFirstPlay(benchmark::State& state, const Rhyme& rhyme) {
    game::RegisterAllComponents();
    BenchGame game;
    auto clip = game.world().GetServices().assets->Get<AudioClip>(rhyme.song);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        SdlAudioOutput out(SdlAudioOutput::kDefaultKeptBytes, SdlAudioOutput::RenderHook{}, GameInstruments());
        if (!out.HasDevice()) {
            state.SkipWithError("no dummy sound device");
            return;
        }
        if (state.range(0) != 0) {
            out.Prepare(*clip);
            while (!out.IsPrepared(*clip)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto start = Clock::now();
        out.Play(1, *clip, 1, false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["song_s"] = clip->Length();
}

BENCHMARK(BM_EffectsBurst)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Names as the other benchmarks have them: BM_RhymeLoad/RhymesMary, BM_RhymeDraw/RhymesMary/30.
const bool kRegistered = [] {
    for (const Rhyme& rhyme : kRhymes) {
        const std::string scene = std::string("/") + rhyme.scene;
        benchmark::RegisterBenchmark(("BM_RhymeLoad" + scene).c_str(), BM_RhymeLoad, rhyme)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RhymeStoryLogic" + scene).c_str(), BM_RhymeStoryLogic, rhyme)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RhymeDraw" + scene).c_str(), BM_RhymeDraw, rhyme)
            ->ArgName("second")
            ->Args({1})
            ->Args({30})
            ->Args({60})
            ->Args({120})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RhymeFramesDrawn" + scene).c_str(), BM_RhymeFramesDrawn, rhyme)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RhymeSongFirstFrame" + scene).c_str(), BM_RhymeSongFirstFrame, rhyme)
            ->ArgName("prepared")
            ->Arg(0)
            ->Arg(1)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SongFirstPlay/" + std::string(rhyme.song)).c_str(), BM_SongFirstPlay, rhyme)
            ->ArgName("prepared")
            ->Arg(0)
            ->Arg(1)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace plimble
