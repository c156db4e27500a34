#pragma once
// A touch screen played by the soak: strokes of fingers, added as they are thought of, turned
// each frame into the touches and the mirroring mouse the game reads, the way the input
// script player reports them (app/InputScriptPlayer.h).
//
// A stroke's finger comes down in the first frame at or after its start, at its first point,
// and lifts in the first frame at or after its end, never in the frame it came down: Ended
// (or Cancelled, as a phone reports a touch taken away by the system) at its last point, gone
// the frame after. In between it moves along the straight line, linearly in time, Moved in a
// frame where its position changed and Stationary otherwise. A finger takes the lowest id not
// in use.

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace plimble::soak {

constexpr int kMaxFingers = 10;  // what touch screens track at once
constexpr double kTapSeconds = 0.05;  // a tap's finger down, as the input script taps

struct Stroke {
    double start = 0, end = 0;  // seconds on the screen's clock
    Vector2 from, to;           // pixels, origin bottom left
    bool isCancelled = false;   // the system takes the touch away at the end
};

class TouchScreen {
public:
    // Adds the strokes of one gesture, or none of them and false when, with the fingers down
    // or waiting, more than kMaxFingers could be down at once.
    bool Add(const std::vector<Stroke>& strokes);
    // The touches of the frame at `time` (increasing), set on `input` with the mouse.
    void Step(double time, Input& input);
    // No finger is down or waiting.
    [[nodiscard]] bool IsIdle() const { return down_.empty() && waiting_.empty(); }
    // Lifts every finger at once, cancelled, in the next frame (the game went away under it).
    void CancelAll();

private:
    struct Finger {
        int id = 0;
        Stroke stroke;
        Vector2 position;
        bool isLifting = false;  // listed Ended or Cancelled this frame, gone in the next
    };

    std::vector<Stroke> waiting_;  // by start
    std::vector<Finger> down_;     // oldest first
    Vector2 mousePosition_;
};

}  // namespace plimble::soak
