#pragma once
// What every run does around the engine's frames, windowed or headless: it loads the home
// scene, plays the input script, writes the state dumps, says which screenshots are due,
// goes to the --scene after the home screen's first frame, and knows when the run is over.
// The loops own the clock, the live input and the drawing.
//
// While the ad SDK has a full-screen ad up, the game is paused as a phone pauses an app under
// an ad: no game frame runs, the sound is held silent, the touches go to the ad, and the game
// clock stands still, so that after the ad the game goes on from where it stopped (its time
// then lags the run's by the time the ad was up).

#include <memory>
#include <string>
#include <vector>

#include "runner/CommandLine.h"
#include "runner/InputScriptPlayer.h"

namespace plimble {

class World;

constexpr int kExitLogHoldsErrors = 3;

// Where an input script's "@path" lands in `world`: the centre of the object's screen
// rectangle, or why there is none.
InputScriptPlayer::Resolver AimAtObjects(World& world);

class GameRun {
public:
    GameRun(World& world, const Options& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Reads the input script and the catalogue and loads the home scene; false after an
    // error, which is reported on standard error.
    [[nodiscard]] bool Start();
    [[nodiscard]] bool HasInputScript() const { return input_ != nullptr; }
    // The frame at `time` lies past --seconds and is not run.
    [[nodiscard]] bool IsPastEnd(double time) const;
    // Runs the frame at game time `time`: the script's touches first (live input is the
    // loop's to give), then the engine's frame, the outcomes of saves, the dumps due, and after
    // the first frame the scene change the command line asks for. False after an error
    // (reported).
    [[nodiscard]] bool RunFrame(double time, float deltaTime);
    // The screenshot files due at `time`; each is handed out once, to be written after the
    // frame is drawn.
    [[nodiscard]] std::vector<std::string> TakeDueScreenshots(double time);
    [[nodiscard]] bool IsQuitRequested() const;
    // At the end of the run: completes the saves under way (their failures logged), writes the
    // dumps whose time never came, with the last state, and hands out the screenshots whose
    // time never came, to be taken of the last frame; a warning on standard error says so for
    // each, and for each input event the run ended before.
    [[nodiscard]] std::vector<std::string> Finish();
    // Notes a file that could not be written (reported), so the run ends with exit code 1.
    void ReportWriteFailure(const std::string& what);
    // 0; 1 when a file could not be written; else kExitLogHoldsErrors when the game logged
    // errors (LogError) but ran on.
    [[nodiscard]] int ExitCode() const;

private:
    void WriteDumps(double time, bool all);
    // Steps the full-screen ad instead of the game while one is up; true when it did.
    bool StepFullScreenAd(float deltaTime);
    void WarnLate(const char* what, const TimedFile& file, const char* taken) const;

    World& world_;
    const Options& options_;
    std::unique_ptr<InputScriptPlayer> input_;
    std::vector<TimedFile> dumps_;        // by time
    std::vector<TimedFile> screenshots_;  // by time
    int targetScene_ = -1;
    double lastFrameTime_ = 0;  // game seconds
    double pausedSeconds_ = 0;  // spent under full-screen ads, by which the game clock lags
    bool isPaused_ = false;
    bool isFirstFrame_ = true;
    bool isWriteFailed_ = false;
};

}  // namespace plimble
