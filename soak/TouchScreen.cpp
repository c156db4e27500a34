/*
 * Turns planned strokes into the touches of one frame after another. Add queues strokes by start
 * time; each Step drops the fingers it reported lifted last time, moves or lifts the rest, then
 * puts down the strokes now due, and hands the list to Input with a mouse that copies its first
 * touch.
 */
#include "TouchScreen.h"

#include <algorithm>

#include "platform/core/Routine.h"

namespace plimble::soak {

namespace {

bool Due(double at, double time) { return time + kWaitTolerance >= at; }

Vector2 Along(Vector2 from, Vector2 to, double fraction) {
    return {static_cast<float>(from.x + (static_cast<double>(to.x) - from.x) * fraction),
            static_cast<float>(from.y + (static_cast<double>(to.y) - from.y) * fraction)};
}

}  // namespace

// The whole gesture is counted before anything is queued, so a refusal leaves no half gesture:
// with 8 fingers down or waiting, 3 more are refused and 2 are taken.
bool TouchScreen::Add(const std::vector<Stroke>& strokes) {
    if (down_.size() + waiting_.size() + strokes.size() > static_cast<size_t>(kMaxFingers)) return false;
    for (const Stroke& s : strokes) {
        auto at = std::upper_bound(waiting_.begin(), waiting_.end(), s.start,
                                   [](double start, const Stroke& w) { return start < w.start; });
        waiting_.insert(at, s);
    }
    return true;
}

void TouchScreen::CancelAll() {
    waiting_.clear();
    // An end of 0 is already due at the next Step, and ending at the current position lifts the
    // finger where it is instead of jumping to the stroke's last point.
    for (Finger& f : down_) {
        f.stroke.end = 0;
        f.stroke.to = f.position;
        f.stroke.isCancelled = true;
    }
}

void TouchScreen::Step(double time, Input& input) {
    std::erase_if(down_, [](const Finger& f) { return f.isLifting; });
    std::vector<Touch> touches;
    for (Finger& f : down_) {
        TouchPhase phase;
        if (Due(f.stroke.end, time)) {
            f.isLifting = true;
            f.position = f.stroke.to;
            phase = f.stroke.isCancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
        } else {
            const double length = f.stroke.end - f.stroke.start;
            const Vector2 now = Along(f.stroke.from, f.stroke.to,
                                      length > 0 ? std::clamp((time - f.stroke.start) / length, 0.0, 1.0) : 1.0);
            phase = now == f.position ? TouchPhase::Stationary : TouchPhase::Moved;
            f.position = now;
        }
        touches.push_back({f.id, f.position, phase});
    }
    // This comes after the loop over down_, so a new finger is not lifted in the frame it came
    // down, however short its stroke.
    while (!waiting_.empty() && Due(waiting_.front().start, time)) {
        // Lifting fingers are still in down_, so an id reported Ended in this frame is not given
        // to a new finger until the next.
        int id = 0;
        while (std::any_of(down_.begin(), down_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
        down_.push_back({id, waiting_.front(), waiting_.front().from, false});
        touches.push_back({id, waiting_.front().from, TouchPhase::Began});
        waiting_.erase(waiting_.begin());
    }
    bool held = false, pressed = false;
    if (!touches.empty()) {
        const Touch& first = touches.front();
        // Kept across frames, so with no touches the mouse stays where it last was.
        mousePosition_ = first.position;
        held = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Cancelled;
        pressed = first.phase == TouchPhase::Began;
    }
    input.SetTouches(std::move(touches));
    input.SetMouse(mousePosition_, held, pressed);
}

}  // namespace plimble::soak
