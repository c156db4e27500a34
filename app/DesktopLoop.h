#pragma once
// The windowed frame loop: real time at 60 frames a second (the display's refresh paces it
// where the renderer waits for it), the mouse and touches as the engine's touches, the whole
// frame drawn each time. Game time is the real time since the first frame, each step clamped
// so that a stall (a dragged window, a breakpoint) does not throw the game forward. The run
// ends when the game quits (its window's close asks it, see CloseRequestGate.h), on a quit
// from outside (a signal), after --seconds, or on an error. A minimised or unfocused window
// pauses the game and its sound (WindowPresence.h). Screenshots
// are read back from the window's own picture. The sound device starts opening once the first
// frame is on screen, so a run of --seconds 0 never waits for it.

#include <SDL.h>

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
    static constexpr Uint32 kAwayPollMilliseconds = 50;  // how often a window away looks for its return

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
