#include "Soak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "runner/CommandLine.h"
#include "runner/GameRun.h"
#include "runner/GameSetup.h"
#include "Stage.h"
#include "platform/inspect/StateDump.h"
#include "core/GameManager.h"
#include "menus/PressandHold.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdSdk.h"
#include "testing/ScriptedWebClient.h"

namespace plimble::soak {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kKeptLines = 30;
constexpr double kProgressSeconds = 600;  // of game time between progress lines
// The screens a launch may have: 16:9, 4:3 and 20:9.
constexpr std::array<std::pair<int, int>, 3> kScreens{{{1280, 720}, {1024, 768}, {2400, 1080}}};

// The maker's server as the soak serves it, in-process and on the game clock so that a run
// plays the same every time: the more-apps link, the in-house ad list naming ad `number`
// (a new one now and then, so that a new ad replaces a dismissed one), and its picture, from
// the server and then from the image cache.
void ServeMakersServer(World& world, const std::string& dataFolder, int number) {
    Services& services = world.GetServices();
    const Settings& settings = *services.settings;
    auto web = std::make_unique<ScriptedWebClient>();
    web->Script(settings.GetString("moreAppsListUrl"),
                ScriptedResponse::Text(200, "market://details?id=com.plimble.more"), WebDelay::Seconds(0.4));
    const std::string folder = settings.GetString("inHouseAdFolderUrl");
    const std::string id = "soak_ad_" + std::to_string(number);
    web->Script(
        folder + "android_plimble_interstitial.txt",
        ScriptedResponse::Text(200, std::to_string(number) + ";" + id + ";market://details?id=com.plimble.zoo.sticker"),
        WebDelay::Seconds(0.3));
    auto picture = std::make_shared<Texture>(Texture{id, 4, 4, std::vector<uint8_t>(64, 200)});
    web->Script(folder + id + ".png", ScriptedResponse::Picture(picture, "picture bytes"), WebDelay::Seconds(0.5));
    // The record may still name an earlier ad, whose picture the cache keeps.
    for (int n = 1; n <= number; ++n)
        web->Script("file://" + dataFolder + "/soak_ad_" + std::to_string(n) + ".png",
                    ScriptedResponse::Picture(picture, "picture bytes"));
    services.web = std::move(web);
    services.reachability = std::make_unique<FixedReachability>(true);
}

// Interstitials that load quickly and often, so that they are up at the scene changes that
// show them: the game then pauses under them and the child's taps go to the ad.
void QuickAds(World& world) {
    SimulatedAdSdkDef def = SimulatedAdSdkDef::FromSettings(*world.GetServices().settings);
    def.loadSeconds = 0.3f;
    def.fillRate = 0.7f;
    world.GetServices().ads = std::make_unique<SimulatedAdSdk>(def, world.GetRandom());
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The home screen's way out of the game, where it shows.
std::optional<Rect> HomeExit(World& world) {
    if (world.Scenes().Active().index != 0) return std::nullopt;
    for (const PressandHold* gate : world.FindComponents<PressandHold>())
        if (gate->Action() == GateAction::Exit) return VisibleRect(world, gate->Object());
    return std::nullopt;
}

}  // namespace

struct Soak::Launch {
    Options options;
    World world;
    GameSetup setup;
    GameRun run;
    double time = 0;  // game seconds of this launch's clock

    explicit Launch(const Options& o) : options(o), world(o.seed), setup(world, options), run(world, options) {}
};

Soak::Soak(uint32_t seed, double seconds, std::string dataFolder)
    : seed_(seed),
      seconds_(seconds),
      dataFolder_(std::move(dataFolder)),
      monkey_(seed),
      walker_(uint64_t{seed} + 1),
      invariants_(dataFolder_) {}

Soak::~Soak() = default;

std::string Soak::SceneName(int scene) const {
    return scene >= 0 && static_cast<size_t>(scene) < catalogue_.size() ? catalogue_[static_cast<size_t>(scene)]
                                                                        : std::to_string(scene);
}

void Soak::Fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
}

void Soak::OnLogLine(const std::string& line) {
    lastLines_.push_back(line);
    if (lastLines_.size() > kKeptLines) lastLines_.pop_front();
    invariants_.OnLogLine(line);
}

bool Soak::StartLaunch() {
    Options options;
    options.headless = true;
    options.offline = true;
    options.seed = seed_ + static_cast<uint32_t>(launches_) * 7919u;
    options.dataDir = dataFolder_;
    options.logFile = "/dev/null";  // the soak reads the lines itself
    const auto [width, height] =
        kScreens[static_cast<size_t>(monkey_.Rng().Range(0, static_cast<int>(kScreens.size())))];
    options.width = launches_ == 0 ? 1280 : width;
    options.height = launches_ == 0 ? 720 : height;
    try {
        launch_ = std::make_unique<Launch>(options);
    } catch (const SetupError& e) {
        Fail("the game cannot be set up: " + e.message);
        return false;
    }
    // Most launches find the maker's server; the rest run offline.
    if (launches_ == 0 || monkey_.Rng().Value() < 0.7f)
        ServeMakersServer(launch_->world, dataFolder_, 1 + launches_ / 3);
    QuickAds(launch_->world);
    ++launches_;
    Log& log = launch_->world.GetLog();
    log.SetSink([this](const std::string& line) { OnLogLine(line); });
    log.SetConsoleSink([](const std::string&) {});  // the data folder's name, each launch
    if (!launch_->run.Start()) {
        Fail("the game cannot start: " + launch_->world.FirstError());
        return false;
    }
    if (catalogue_.empty()) {
        catalogue_ = launch_->world.Scenes().Catalogue();
        visits_.assign(catalogue_.size(), 0);
        plays_.assign(catalogue_.size(), 0);
    }
    invariants_.AtLaunch(launch_->world);
    walker_.Relaunched();
    scene_ = -1;
    return true;
}

void Soak::Relaunch() {
    std::string problem;
    expectedRecord_ = ReadRecord(dataFolder_, problem);
    if (!expectedRecord_) {
        Fail("savedGame.dat cannot be read after the game quit: " + problem);
        return;
    }
    // A launch counts itself on its home screen's first frame.
    ++expectedRecord_->timesPlayed;
    launch_.reset();
    screen_ = TouchScreen();  // the fingers of the last launch went with it
    StartLaunch();
}

double Soak::StayFor(int scene) {
    Random& random = monkey_.Rng();
    if (IsRhyme(scene)) return random.Value() < 0.3f ? random.Range(60.0f, 170.0f) : random.Range(5.0f, 40.0f);
    if (IsPuzzle(scene)) return random.Range(5.0f, 40.0f);
    return random.Range(1.0f, 10.0f);
}

void Soak::Arrive(int scene) {
    const bool isReturnHome = scene == 0 && scene_ >= 0;
    scene_ = scene;
    if (scene < 0 || static_cast<size_t>(scene) >= visits_.size()) return;
    ++visits_[static_cast<size_t>(scene)];
    if (isReturnHome) invariants_.AtHomeReturn(launch_->world);
    // The child plays where the walk was going, and the walk goes straight on through the
    // scenes on its way (or those the child strayed into), so that it gets anywhere at all.
    if (scene != walker_.Target() || walker_.IsQuitting()) {
        phase_ = Phase::Walk;
        return;
    }
    ++plays_[static_cast<size_t>(scene)];
    phase_ = Phase::Play;
    playUntil_ = now_ + StayFor(scene);
    nextGesture_ = now_;
    walker_.ChooseTarget(launch_->world, scene, plays_);
    walkSeconds_ = 0;
}

void Soak::PlayInput() {
    World& world = launch_->world;
    if (phase_ == Phase::Play && now_ >= playUntil_) phase_ = Phase::Walk;
    if (phase_ == Phase::Play) {
        while (nextGesture_ <= now_) {
            const Input& input = world.GetInput();
            const Vector2 size{static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
            std::vector<Target> targets = TargetsOnScreen(world);
            const std::optional<Rect> exit = HomeExit(world);
            if (exit) std::erase_if(targets, [&](const Target& t) { return t.rect == *exit; });
            const GestureStrokes gesture = monkey_.Next(now_, targets, size);
            nextGesture_ += monkey_.Gap();
            // Leaving the game is the walk's to do, now and then; a child who found the exit
            // would end the run at every turn once a parent has turned the exit lock off.
            if (exit && std::any_of(gesture.strokes.begin(), gesture.strokes.end(),
                                    [&](const Stroke& s) { return exit->Contains(s.from) || exit->Contains(s.to); }))
                continue;
            if (screen_.Add(gesture.strokes))
                ++gestures_[static_cast<size_t>(gesture.kind)];
            else
                ++refused_;
        }
    } else {
        walkSeconds_ += delta_;
        if (walkSeconds_ > kReachSeconds)
            Fail("the walk has not reached " + SceneName(walker_.Target()) + " in " +
                 std::to_string(int(kReachSeconds)) + " s of walking; it is in " + SceneName(scene_));
        if (screen_.IsIdle() && now_ >= walkReadyAt_)
            if (std::optional<WalkAction> action = walker_.Next(world, now_)) {
                screen_.Add(action->strokes);
                ++steps_[static_cast<size_t>(action->step)];
                double end = now_;
                for (const Stroke& s : action->strokes) end = std::max(end, s.end);
                // Time for what the step set off to show before the next look.
                walkReadyAt_ = end + 0.3;
            }
    }
    screen_.Step(now_, world.GetInput());
}

int Soak::Run() {
    const auto start = Clock::now();
    double nextProgress = kProgressSeconds;
    if (StartLaunch()) {
        for (; now_ < seconds_ && failure_.empty() && !invariants_.IsBroken(); now_ += delta_) {
            // Frames as a phone gives them: steady, and now and then a long one (a hitch).
            delta_ = monkey_.Rng().Value() < kHitchChance ? monkey_.Rng().Range(0.05f, 0.4f) : 1.0f / kFps;
            PlayInput();
            World& world = launch_->world;
            const auto frameStart = Clock::now();
            const bool isRunning = launch_->run.RunFrame(launch_->time, delta_);
            const double frameSeconds = Since(frameStart);
            launch_->time += delta_;
            ++frames_;
            if (frameSeconds > longestFrame_) {
                longestFrame_ = frameSeconds;
                longestFrameAt_ = now_;
                longestFrameScene_ = world.Scenes().Active().name;
            }
            if (!isRunning) {
                Fail("the game stopped: " + world.FirstError());
                break;
            }
            invariants_.AfterFrame(world);
            if (expectedRecord_) {
                const GameManager* controller = GameManager::instance.Get();
                if (!controller || *controller->gameData != *expectedRecord_)
                    Fail("the record the game launched again with is not the one it saved when it quit");
                expectedRecord_.reset();
            }
            if (const int scene = world.Scenes().Active().index; scene != scene_) Arrive(scene);
            if (launch_->run.IsQuitRequested()) Relaunch();
            if (now_ >= nextProgress) {
                std::fprintf(stderr, "soak: %.0f s of game time, %.1f s of wall time, in %s\n", now_, Since(start),
                             SceneName(scene_).c_str());
                nextProgress += kProgressSeconds;
            }
        }
    }
    if (failure_.empty() && invariants_.IsBroken()) failure_ = invariants_.Failure();
    if (failure_.empty() && seconds_ >= 3600)
        for (size_t i = 0; i < visits_.size(); ++i)
            if (plays_[i] < 2)
                Fail("the walk reached " + catalogue_[i] + " " + std::to_string(plays_[i]) + " times in the whole run");
    PrintFigures(Since(start));
    if (failure_.empty()) {
        std::printf("soak: every invariant held\n");
        return 0;
    }
    if (launch_) {
        const std::string dump = dataFolder_ + "/soak-failure-state.json";
        if (std::FILE* file = std::fopen(dump.c_str(), "w")) {
            std::fputs(StateDumpText(launch_->world).c_str(), file);
            std::fclose(file);
            std::printf("soak: the game's state at the failure: %s\n", dump.c_str());
        }
    }
    std::printf("soak: the last lines of the log:\n");
    for (const std::string& line : lastLines_) std::printf("  %s\n", line.c_str());
    const int scene = launch_ ? launch_->world.Scenes().Active().index : scene_;
    std::printf("soak: FAILED at %.3f s of game time in %s: %s\n", now_, SceneName(scene).c_str(), failure_.c_str());
    std::printf("soak: play it again with: plimble_soak %u %g\n", seed_, seconds_);
    return 1;
}

void Soak::PrintFigures(double wallSeconds) const {
    std::printf("soak: seed %u, %.0f s of game time in %lld frames, %.1f s of wall time, %d launches\n", seed_, now_,
                frames_, wallSeconds, launches_);
    int reached = 0;
    std::printf("scenes visited (played in):");
    for (size_t i = 0; i < visits_.size(); ++i) {
        std::printf("%s %s %d (%d)", i == 0 ? "" : ",", catalogue_[i].c_str(), visits_[i], plays_[i]);
        if (visits_[i] > 0) ++reached;
    }
    std::printf(" (%d of %zu)\n", reached, visits_.size());
    long long total = 0;
    std::printf("events fired:");
    for (size_t i = 0; i < kGestureKinds; ++i) {
        std::printf("%s %s %lld", i == 0 ? "" : ",", NameOf(static_cast<Gesture>(i)), gestures_[i]);
        total += gestures_[i];
    }
    std::printf(" (%lld in all, %.1f a second of play; %lld left out for want of free fingers)\n", total,
                now_ > 0 ? static_cast<double>(total) / now_ : 0.0, refused_);
    std::printf("walk steps:");
    for (size_t i = 0; i < kWalkSteps; ++i)
        std::printf("%s %s %lld", i == 0 ? "" : ",", NameOf(static_cast<WalkStep>(i)), steps_[i]);
    std::printf("\n");
    std::printf("saves checked: record %lld, preferences %lld\n", invariants_.RecordSaves(),
                invariants_.PreferenceSaves());
    std::printf("longest frame: %.2f ms, at %.3f s in %s\n", longestFrame_ * 1e3, longestFrameAt_,
                longestFrameScene_.c_str());
    const std::vector<size_t>& levels = invariants_.HomeLevels();
    std::printf("objects at the home screen (launches and returns, %zu):", levels.size());
    // Runs of the same count, as "312 x40".
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j < levels.size() && levels[j] == levels[i]) ++j;
        std::printf(" %zu", levels[i]);
        if (j - i > 1) std::printf(" x%zu", j - i);
        i = j;
    }
    std::printf("\n");
}

}  // namespace plimble::soak
