/*
 * Carries one run from its first frame to its last: Start readies the input script and the home
 * scene, RunFrame is called for each frame, and Finish deals with what is left over. In a frame
 * the script's input goes in first, then either a full-screen ad or the game is stepped, then the
 * due dumps are written. Two clocks are kept: the run's time governs script, dumps and
 * screenshots, while the world gets that time less what ads have taken. Dumps and screenshots wait
 * in sorted lists, taken from the front.
 */
#include "runner/GameRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "game/Game.h"
#include "runner/InputScriptPlayer.h"
#include "runner/RunFiles.h"
#include "platform/scene/SceneManager.h"
#include "platform/inspect/ScreenRect.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/content/LoadContext.h"
#include "platform/inspect/StateDump.h"
#include "platform/view/DrawList.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/Input.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AppQuit.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

// Seconds. Headless frame times are exact multiples of 1/fps, so a time given as 1.5 at 60
// frames a second falls on a frame.
constexpr double kTimeTolerance = 1e-9;

// Whether anything of `object` or its descendants is in the frame's drawing.
bool IsDrawn(World& world, const SceneObject& object) {
    // Builds a whole draw list for each call, so AimAtObjects asks this last, once the object is
    // known to be active.
    DrawList list;
    list.Build(world);
    const auto& items = list.Items();
    return std::any_of(items.begin(), items.end(), [&](const DrawItem& item) {
        const SceneObject& drawn = item.component->Object();
        return &drawn == &object || drawn.IsDescendantOf(object);
    });
}

std::vector<TimedFile> ByTime(std::vector<TimedFile> files) {
    // The sort is stable, so files due at the same time keep their order on the command line.
    std::stable_sort(files.begin(), files.end(), [](const TimedFile& a, const TimedFile& b) { return a.time < b.time; });
    return files;
}

}  // namespace

InputScriptPlayer::Resolver AimAtObjects(World& world) {
    // The resolver holds a reference to `world`, which must outlive it. A missing object or
    // rectangle gives an error and no position; an inactive or undrawn object still gives its
    // position, with a warning.
    return [&world](const std::string& path) -> InputScriptPlayer::Aim {
        SceneObject* o = world.Find(path);
        if (!o) return {std::nullopt, "no object at @" + path, {}};
        auto rect = ScreenRectOf(world, *o);
        if (!rect) return {std::nullopt, "@" + path + " has no screen rectangle (" + WhyNoScreenRect(*o) + ")", {}};
        std::string warning;
        if (!o->ActiveInHierarchy()) warning = "@" + path + " is inactive";
        else if (!IsDrawn(world, *o)) warning = "@" + path + " is hidden (nothing of it is drawn)";
        return {rect->Center(), {}, std::move(warning)};
    };
}

// `world` and `options` are kept by reference and must outlive the run. The dump and screenshot
// lists are sorted copies, since they are used up as the run goes on.
GameRun::GameRun(World& world, const Options& options)
    : world_(world), options_(options), dumps_(ByTime(options.dumps)), screenshots_(ByTime(options.screenshots)) {
    // On simulated time a frame may wait for the disk, so that a failed save's line lands in
    // the same frame at every run; on the wall clock it must not.
    world_.GetServices().writer->SetReportsWait(options_.headless);
}

GameRun::~GameRun() = default;

bool GameRun::Start() {
    if (!options_.inputFile.empty()) {
        try {
            input_ = std::make_unique<InputScriptPlayer>(LoadInputScript(options_.inputFile), AimAtObjects(world_));
        } catch (const InputScriptError& e) {
            PrintError(std::string("plimble: ") + e.what());
            return false;
        }
    }
    SceneManager& scenes = world_.Scenes();
    try {
        scenes.LoadCatalogue();
        if (!options_.scene.empty()) {
            // Looked up now, though the change waits for the first frame, so that a wrong name
            // ends the run before any scene is loaded. Without --scene the index stays -1, which
            // RunFrame reads as no change.
            targetScene_ = scenes.IndexOf(options_.scene);
            if (targetScene_ < 0) {
                std::string names;
                for (const auto& n : scenes.Catalogue()) names += " " + n;
                PrintError("plimble: no scene " + Quoted(options_.scene) + " in the catalogue; it has:" + names);
                return false;
            }
        }
        scenes.LoadNow(0);
    } catch (const SceneError& e) {
        PrintError(std::string("plimble: ") + e.what());
        return false;
    }
    return true;
}

// The frame at the limit itself still runs: with --seconds 2 at 60 frames a second, the frame at
// 2.0 is run and the one at about 2.017 is past the end. Without --seconds there is no end.
bool GameRun::IsPastEnd(double time) const { return options_.seconds && time > *options_.seconds + kTimeTolerance; }

bool GameRun::RunFrame(double time, float deltaTime) {
    lastFrameTime_ = time;
    if (input_) {
        InputFrame in = input_->Step(time);
        for (const auto& error : in.errors) PrintError("plimble: " + error);
        for (const auto& warning : in.warnings) PrintError("plimble: warning: " + warning);
        // Tested after all messages are printed and before the input is applied, so a frame with a
        // script error passes none of its input to the game.
        if (!in.errors.empty()) return false;
        in.ApplyTo(world_.GetInput());
        for (int i = 0; i < in.closeRequests; ++i) world_.GetServices().quit->RequestClose();
    }
    // Comes after the script's input is applied, so that its touches can reach the ad.
    // isFirstFrame_ is left alone here, so the command line's scene change waits until the game
    // has run a frame.
    if (StepFullScreenAd(deltaTime)) {
        WriteDumps(time, false);
        return true;
    }
    // After 5 seconds of ads, the frame at run time 12 gives the world time 7.
    world_.RunFrame(time - pausedSeconds_, deltaTime);
    // The frame's own saves, reported in it when reports wait (headless), as they were when
    // the main thread wrote them.
    world_.GetServices().writer->Report();
    if (!world_.FirstError().empty()) {
        PrintError("plimble: " + world_.FirstError());
        return false;
    }
    WriteDumps(time, false);
    if (isFirstFrame_) {
        isFirstFrame_ = false;
        // After the home screen's first frame, go where the command line asks, the way the
        // game's own controls go.
        if (targetScene_ >= 0) game::GoToScene(world_, targetScene_);
        if (!options_.sceneFile.empty()) game::GoToSceneFile(world_, options_.sceneFile);
    }
    return true;
}

bool GameRun::StepFullScreenAd(float deltaTime) {
    Services& services = world_.GetServices();
    const bool isCovered = services.ads && services.ads->FullScreenAd();
    // Acts only when an ad comes or goes. In the frame that finds it gone the sound resumes, and
    // the game runs at once.
    if (isCovered != isPaused_) {
        isPaused_ = isCovered;
        if (services.audio) services.audio->SetPaused(isCovered);
    }
    if (!isCovered) return false;
    const Input& input = world_.GetInput();
    // The last touch begun in this frame wins, and the mouse counts only when no touch began. With
    // neither, the ad is still stepped, without a tap.
    std::optional<Vector2> tap;
    for (const Touch& touch : input.Touches())
        if (touch.phase == TouchPhase::Began) tap = touch.position;
    if (!tap && input.MouseButtonPressedThisFrame()) tap = input.MousePosition();
    services.ads->StepFullScreenAd(deltaTime, tap, input.ScreenWidth(), input.ScreenHeight());
    pausedSeconds_ += deltaTime;
    return true;
}

std::vector<std::string> GameRun::TakeDueScreenshots(double time) {
    std::vector<std::string> due;
    // The front is the earliest, so the loop can stop at the first one not yet due.
    while (!screenshots_.empty() && screenshots_.front().time <= time + kTimeTolerance) {
        due.push_back(screenshots_.front().path);
        screenshots_.erase(screenshots_.begin());
    }
    return due;
}

int GameRun::ExitCode() const {
    // A failed write outranks logged errors: a run with both ends with 1, not 3.
    if (isWriteFailed_) return 1;
    return world_.GetLog().Errors() > 0 ? kExitLogHoldsErrors : 0;
}

bool GameRun::IsQuitRequested() const { return world_.GetServices().quit->Requested(); }

std::vector<std::string> GameRun::Finish() {
    // Finish must come before ExitCode is asked: saves that fail here are logged and dumps that
    // fail below are noted, and both change the result.
    world_.GetServices().writer->Flush();
    // The warnings go first because WriteDumps empties the list; it ignores its time of 0 when
    // told to write all.
    for (const TimedFile& dump : dumps_) WarnLate("dump", dump, "holds the last frame's state");
    WriteDumps(0, true);
    // An unplayed event borrows TimedFile for its warning, with its own text in place of the path.
    if (input_)
        for (auto& [time, event] : input_->Unplayed()) WarnLate("input event", {time, std::move(event)}, "is not played");
    std::vector<std::string> late;
    for (const TimedFile& shot : screenshots_) {
        WarnLate("screenshot", shot, "shows the last frame");
        late.push_back(shot.path);
    }
    screenshots_.clear();
    return late;
}

void GameRun::WarnLate(const char* what, const TimedFile& file, const char* taken) const {
    char time[32];
    // to_chars writes the shortest exact form, so 1.5 is shown as "1.5", but adds no terminator;
    // the text is therefore built from `time` and `end`.
    auto end = std::to_chars(time, time + sizeof time, file.time).ptr;
    char ended[32];
    std::snprintf(ended, sizeof ended, "%.3f", lastFrameTime_);
    PrintError(std::string("plimble: warning: the run ended at ") + ended + " s, before the " + what + " at " +
               std::string(time, end) + " s: " + file.path + " " + taken);
}

void GameRun::ReportWriteFailure(const std::string& what) {
    PrintError("plimble: " + what);
    isWriteFailed_ = true;
}

void GameRun::WriteDumps(double time, bool all) {
    while (!dumps_.empty() && (all || dumps_.front().time <= time + kTimeTolerance)) {
        // A failure is noted and the loop goes on. The entry is removed either way, so a file that
        // could not be written is not tried again.
        if (std::string failure = WriteRunFile(dumps_.front().path, StateDumpText(world_)); !failure.empty())
            ReportWriteFailure(failure);
        dumps_.erase(dumps_.begin());
    }
}

}  // namespace plimble
