#pragma once
// The whole game in this process, set up as the command line sets it up (the real settings,
// data folder and desktop web client), with its frames paced by the wall clock as in a
// window, so that the network's time passes as the game's does, and saves are reported when
// the disk is done, as in a window. Every frame is timed, less any time the system kept it
// waiting for a CPU (a busy machine's doing, not the game's: a stall on the disk or the
// network still counts in full), and the log is kept.
//
//   PacedGame game(options);
//   game.RunUntil([&] { return !game.Messages().empty(); }, 5s);
//   EXPECT_LT(game.LongestFrame(), kLongestFrame);

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/CommandLine.h"

namespace plimble {

class World;
class GameSetup;
class GameRun;

namespace testing {

// The longest a frame may take while a fault happens. A debug or sanitizer build is several
// times slower in every frame; it checks memory and the optimised build checks time, so it
// allows three times as long, still well short of the stalls these tests catch (80 ms and up).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::milliseconds kLongestFrame{20};
#else
inline constexpr std::chrono::milliseconds kLongestFrame{60};
#endif

class PacedGame {
public:
    using Clock = std::chrono::steady_clock;

    // Loads the home scene; throws std::runtime_error when the game does not start.
    // `setUp`, if given, may change the services before the first frame.
    explicit PacedGame(Options options, const std::function<void(World&)>& setUp = {});
    ~PacedGame();
    PacedGame(const PacedGame&) = delete;
    PacedGame& operator=(const PacedGame&) = delete;

    // Runs frames, 60 a second of wall time, until `done` holds after a frame or `limit` has
    // passed; false if it never held. A frame that fails ends the run (see Error()).
    bool RunUntil(const std::function<bool()>& done, Clock::duration limit);
    void RunFor(Clock::duration duration);

    [[nodiscard]] World& GetWorld() { return *world_; }
    // Log messages so far, without their times.
    [[nodiscard]] const std::vector<std::string>& Messages() const { return messages_; }
    [[nodiscard]] Clock::duration LongestFrame() const { return longestFrame_; }
    [[nodiscard]] int Frames() const { return frames_; }
    // The game time of the longest frame's start, seconds.
    [[nodiscard]] double LongestFrameAt() const { return longestAt_; }
    // What ended the run early (a frame that failed: the game reported an error), or "".
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    Options options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GameSetup> setup_;
    std::unique_ptr<GameRun> run_;
    std::vector<std::string> messages_;
    Clock::time_point start_;
    double lastTime_ = 0;
    Clock::duration longestFrame_{};
    double longestAt_ = 0;
    int frames_ = 0;
    std::string error_;
};

}  // namespace testing
}  // namespace plimble
