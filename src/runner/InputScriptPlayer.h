#pragma once
// Plays an input script as a touch screen would report it: for each frame, the touches of the
// script's fingers and the mouse that mirrors the first of them.
//
// A finger begins in the first frame at or after its start, at its first point. It ends in the
// first frame at or after its end, but never in the frame it began, so even a tap is seen down
// in one frame and lifting in a later one; it is listed Ended at its last point and is gone the
// frame after. In between, a swipe or drag finger moves along the straight line, linearly in
// time; a finger is Moved in a frame where its position changed and Stationary otherwise.
// A finger takes the lowest id not in use when it begins (one listed Ended still uses its id);
// the list is oldest first, fingers that began in the same frame by id.
//
// "@path" points are looked up once, in the frame the event's first finger begins: both ends
// of a drag then, and a doubletap's second tap lands where its first did. Frame times are
// compared as routine waits are (kWaitTolerance), so a tap at 1.0 and Wait(1.0f) share a frame.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "runner/InputScript.h"

namespace plimble {

constexpr double kTapSeconds = 0.05;       // how long a tap's finger stays down
constexpr double kDoubleTapSeconds = 0.15;  // from the start of a doubletap's first tap to its second

struct InputFrame {
    std::vector<Touch> touches;  // oldest first
    Vector2 mousePosition;       // the first touch's, else where the mouse last was
    bool mouseHeld = false;      // the first touch is down and not ending
    bool mousePressed = false;   // the first touch began this frame
    int closeRequests = 0;       // "close" events due this frame
    // One line each, "FILE:LINE: no object at @path at T s", an object with nothing on the
    // screen to aim at, or a finger that a screen could not track; the script cannot go on as
    // written, so the run should stop with a non-zero exit.
    std::vector<std::string> errors;
    // One line each, "FILE:LINE: @path is inactive; the tap lands at its centre at T s": the
    // script goes on, but what it touches cannot be seen there.
    std::vector<std::string> warnings;

    void ApplyTo(Input& input) const;
};

class InputScriptPlayer {
public:
    // Where a point "@path" lands: the centre of the object's screen rectangle in pixels, or
    // nothing and why ("no object at @path"); with a warning when the object cannot be seen
    // ("@path is inactive").
    struct Aim {
        std::optional<Vector2> pixels;
        std::string missing;
        std::string warning;
    };
    using Resolver = std::function<Aim(const std::string& path)>;

    InputScriptPlayer(InputScript script, Resolver resolver);

    // Call once per frame, with increasing game time in seconds.
    [[nodiscard]] InputFrame Step(double time);
    // The events none of whose fingers has begun, as (time, "FILE:LINE verb"): at the end of
    // a run, those it ended before.
    [[nodiscard]] std::vector<std::pair<double, std::string>> Unplayed() const;

private:
    struct Finger {
        size_t event = 0;  // in script_.events
        double start = 0, end = 0;  // game seconds
        size_t from = 0, to = 0;    // in the event's points
    };
    struct EventPoints {
        bool lookedUp = false;
        bool found = false;
        std::vector<Vector2> pixels;  // the event's points, objects looked up
    };
    struct DownFinger {
        int id = 0;
        size_t finger = 0;  // in fingers_
        Vector2 from, to, position;
        bool ended = false;
    };

    void Begin(size_t finger, double time, InputFrame& frame);
    bool LookUp(size_t event, double time, InputFrame& frame);
    [[nodiscard]] std::string Where(size_t event) const;

    InputScript script_;
    Resolver resolver_;
    std::vector<Finger> fingers_;  // by start
    size_t nextFinger_ = 0;
    std::vector<double> closes_;  // the close requests' times, in order
    size_t nextClose_ = 0;
    std::vector<EventPoints> points_;  // one per event
    std::vector<DownFinger> down_;     // oldest first
    Vector2 mousePosition_;
};

}  // namespace plimble
