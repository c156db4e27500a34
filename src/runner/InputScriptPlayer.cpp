/*
 * Plays a parsed script frame by frame as touches, a mirrored mouse and close requests. The
 * constructor flattens the events into fingers sorted by start time and a list of close times, and
 * Step walks both with cursors that never go back, so its time must not decrease. Begin moves a
 * due finger into down_, where later Steps move and end it. LookUp resolves an event's points once
 * and keeps them in points_, shared by all fingers of that event.
 */
#include "runner/InputScriptPlayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Routine.h"

namespace plimble {

namespace {

// The tolerance lets a frame whose time falls a rounding error short of `at` still count as having
// reached it.
bool Due(double at, double time) { return time + kWaitTolerance >= at; }

std::string Seconds(double time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", time);
    return buf;
}

const char* VerbName(InputVerb verb) {
    switch (verb) {
    case InputVerb::Tap: return "tap";
    case InputVerb::DoubleTap: return "doubletap";
    case InputVerb::Swipe: return "swipe";
    case InputVerb::Drag: return "drag";
    case InputVerb::Hold: return "hold";
    case InputVerb::Touches: return "touches";
    }
    return "event";
}

// In double precision, so that far-apart points cannot overflow to infinity between them.
Vector2 Along(Vector2 from, Vector2 to, double fraction) {
    return {static_cast<float>(from.x + (static_cast<double>(to.x) - from.x) * fraction),
            static_cast<float>(from.y + (static_cast<double>(to.y) - from.y) * fraction)};
}

}  // namespace

// Passes on only touches and mouse; close requests, errors and warnings stay in the frame for the
// caller.
void InputFrame::ApplyTo(Input& input) const {
    input.SetTouches(touches);
    input.SetMouse(mousePosition, mouseHeld, mousePressed);
}

// points_ is sized from the member script_, not the moved-from parameter, which works because
// script_ is declared first. Fingers refer to events by index, so script_.events must not change
// afterwards.
InputScriptPlayer::InputScriptPlayer(InputScript script, Resolver resolver)
    : script_(std::move(script)), resolver_(std::move(resolver)), points_(script_.events.size()) {
    for (size_t i = 0; i < script_.events.size(); ++i) {
        const InputEvent& e = script_.events[i];
        switch (e.verb) {
        case InputVerb::Tap:
            fingers_.push_back({i, e.time, e.time + kTapSeconds, 0, 0});
            break;
        case InputVerb::DoubleTap:
            // A doubletap at 3.0 gives one finger from 3.00 to 3.05 and another from 3.15 to 3.20,
            // both at point 0.
            fingers_.push_back({i, e.time, e.time + kTapSeconds, 0, 0});
            fingers_.push_back({i, e.time + kDoubleTapSeconds, e.time + kDoubleTapSeconds + kTapSeconds, 0, 0});
            break;
        case InputVerb::Swipe:
        case InputVerb::Drag:
            fingers_.push_back({i, e.time, e.time + e.seconds, 0, 1});
            break;
        case InputVerb::Hold:
        case InputVerb::Touches:
            // One finger per point, each staying where it is: from and to are the same index.
            for (size_t p = 0; p < e.points.size(); ++p) fingers_.push_back({i, e.time, e.time + e.seconds, p, p});
            break;
        case InputVerb::Close:
            // Not sorted here, so the order of closes_ rests on the events being sorted by time.
            closes_.push_back(e.time);
            break;
        }
    }
    // A doubletap's second tap may start after later events' fingers.
    std::stable_sort(fingers_.begin(), fingers_.end(), [](const Finger& a, const Finger& b) { return a.start < b.start; });
}

// The order matters: fingers already down are moved or ended before new ones begin, so a new
// finger cannot end in its first frame, however late that frame comes.
InputFrame InputScriptPlayer::Step(double time) {
    InputFrame frame;
    // Fingers reported Ended by the previous Step go now; until then they kept their id and their
    // place in the count.
    std::erase_if(down_, [](const DownFinger& d) { return d.ended; });

    for (DownFinger& d : down_) {
        const Finger& f = fingers_[d.finger];
        TouchPhase phase = TouchPhase::Ended;
        if (Due(f.end, time)) {
            d.ended = true;
            // Set exactly to the last point, so a frame that comes late does not leave a swipe
            // short of its target.
            d.position = d.to;
        } else {
            double length = f.end - f.start;
            // A swipe from x 900 to 500 that starts at 4.0 and lasts 0.2 s is a quarter done at
            // 4.05, so x is 800. The clamp covers a time just before the start, which the
            // tolerance allows, and the length test avoids dividing by zero.
            Vector2 now = Along(d.from, d.to, length > 0 ? std::clamp((time - f.start) / length, 0.0, 1.0) : 1.0);
            // Compared with the previous frame's position, so this must come before the
            // assignment.
            phase = now == d.position ? TouchPhase::Stationary : TouchPhase::Moved;
            d.position = now;
        }
        frame.touches.push_back({d.id, d.position, phase});
    }

    while (nextFinger_ < fingers_.size() && Due(fingers_[nextFinger_].start, time)) Begin(nextFinger_++, time, frame);
    for (; nextClose_ < closes_.size() && Due(closes_[nextClose_], time); ++nextClose_) ++frame.closeRequests;

    // The mouse follows the oldest finger. Once that one is gone the next oldest takes over, held
    // but not pressed unless it began in this frame. With no touches the mouse stays put and is
    // not held.
    if (!frame.touches.empty()) {
        const Touch& first = frame.touches.front();
        mousePosition_ = first.position;
        frame.mouseHeld = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Cancelled;
        frame.mousePressed = first.phase == TouchPhase::Began;
    }
    frame.mousePosition = mousePosition_;
    return frame;
}

// The caller has already advanced nextFinger_, so a finger refused here is not tried again.
void InputScriptPlayer::Begin(size_t finger, double time, InputFrame& frame) {
    const Finger& f = fingers_[finger];
    if (!LookUp(f.event, time, frame)) return;
    // Fingers listed Ended in this frame still count, since they leave down_ only in the next
    // Step.
    if (down_.size() >= static_cast<size_t>(kMaxScriptFingers)) {
        frame.errors.push_back(Where(f.event) + "more than " + std::to_string(kMaxScriptFingers) +
                               " fingers would be down at " + Seconds(time) + " s; let some lift first");
        return;
    }
    // With ids 0 and 2 in use the new finger gets 1. The limit above keeps ids below
    // kMaxScriptFingers.
    int id = 0;
    while (std::any_of(down_.begin(), down_.end(), [id](const DownFinger& d) { return d.id == id; })) ++id;
    const std::vector<Vector2>& pixels = points_[f.event].pixels;
    // Down at the first point even when the frame comes late, so that a drag grabs what it names.
    down_.push_back({id, finger, pixels[f.from], pixels[f.to], pixels[f.from], false});
    frame.touches.push_back({id, pixels[f.from], TouchPhase::Began});
}

// The first call decides for the whole event and later ones return the same answer, so a missing
// object is reported once and not once per finger.
bool InputScriptPlayer::LookUp(size_t event, double time, InputFrame& frame) {
    EventPoints& p = points_[event];
    if (p.lookedUp) return p.found;
    p.lookedUp = true;
    p.found = true;
    for (const ScriptPoint& point : script_.events[event].points) {
        Aim at = point.IsObject() ? resolver_(point.path) : Aim{point.pixels, {}, {}};
        if (!at.pixels) {
            frame.errors.push_back(Where(event) + at.missing + " at " + Seconds(time) + " s");
            p.found = false;
        } else if (!at.warning.empty()) {
            frame.warnings.push_back(Where(event) + at.warning + "; the " + VerbName(script_.events[event].verb) +
                                     " lands at its centre at " + Seconds(time) + " s");
        }
        // A missing point still gets an entry, so the indexes in from and to match the script's
        // points.
        p.pixels.push_back(at.pixels.value_or(Vector2()));
    }
    return p.found;
}

// An event leaves this list once its points were looked up, even if the lookup failed or its
// finger was refused.
std::vector<std::pair<double, std::string>> InputScriptPlayer::Unplayed() const {
    std::vector<std::pair<double, std::string>> unplayed;
    for (size_t i = 0; i < script_.events.size(); ++i) {
        if (points_[i].lookedUp) continue;
        const InputEvent& e = script_.events[i];
        unplayed.emplace_back(e.time, script_.file + ":" + std::to_string(e.line) + " " + VerbName(e.verb));
    }
    return unplayed;
}

std::string InputScriptPlayer::Where(size_t event) const {
    return script_.file + ":" + std::to_string(script_.events[event].line) + ": ";
}

}  // namespace plimble
