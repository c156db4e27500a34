#pragma once
// The windowed frame loop: real time at 60 frames a second (the display's refresh paces it
// where the renderer waits for it), the mouse and touches as the engine's touches, the whole
// frame drawn each time. Game time is the real time since the first frame, each step clamped
// so that a stall (a dragged window, a breakpoint) does not throw the game forward. The run
// ends when the window closes, the game quits, after --seconds, or on an error. Screenshots
// are read back from the window's own picture. The sound device starts opening once the first
// frame is on screen, so a run of --seconds 0 never waits for it.

#include <string>
#include <vector>

#include "runner/CommandLine.h"
#include "runner/GameRun.h"

namespace plimble {

class World;
class ScreenNotice;

class DesktopLoop {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;  // the frame rate
    static constexpr double kMaxStepSeconds = 0.1;     // the longest step of game time

    DesktopLoop(World& world, const Options& options, ScreenNotice& notice);
    // The exit code: 0, or 1 after an error (reported on standard error).
    int Run();

private:
    World& world_;
    const Options& options_;
    ScreenNotice& notice_;
    GameRun run_;
};

}  // namespace plimble
