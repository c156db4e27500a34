/*
 * Tracks one drag as a small state machine: a Began touch stores the start point, later frames
 * measure from it, and the end of the touch or a long enough drag returns it to idle. Step clears
 * the last flags before it measures, so a new flag is the only one standing after the frame. Since
 * the drag ends as the flag goes up, the same finger must lift and land again to swipe twice.
 */
#include "motion/Swipe.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Swipe::Describe(ComponentType::Builder<Swipe>& type) {
    type.Field("magnitude", &Swipe::magnitude)
        .Field("swipeDistance", &Swipe::swipeDistance)
        .Field("enableSwipe", &Swipe::enableSwipe)
        .Property("swipeLeft", [](const Swipe& s) { return s.swipeLeft; })
        .Property("swipeRight", [](const Swipe& s) { return s.swipeRight; })
        .Property("isdragging", [](const Swipe& s) { return s.isdragging; });
}

void Swipe::OnStart() {
    if (swipeDistance == 0) swipeDistance = kDefaultSwipeDistance;
}

void Swipe::Step() {
    if (!enableSwipe) return;
    swipeLeft = swipeRight = false;
    const Input& input = GetWorld().GetInput();
    if (input.TouchCount() > 0) {
        const Touch& touch = input.GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            isdragging = true;
            startTouch = touch.position;
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
            Reset();
        }
    }
    // Measured after the phase check: a touch that ends in this frame is already idle, so its last
    // movement raises no flag.
    CalculateSwipeDistance();
}

void Swipe::Reset() {
    isdragging = false;
    startTouch = {};
    swipeDelta = {};
}

void Swipe::CalculateSwipeDistance() {
    swipeDelta = {};
    if (!isdragging) return;
    const Input& input = GetWorld().GetInput();
    // Only a touch begins a drag; the held mouse stands in for a touch no longer reported.
    if (input.TouchCount() > 0) {
        swipeDelta = input.GetTouch(0).position - startTouch;
    } else if (input.MouseButtonHeld()) {
        swipeDelta = input.MousePosition() - startTouch;
    }
    magnitude = swipeDelta.Length();
    if (magnitude <= swipeDistance) return;
    // Exactly diagonal counts as vertical: the drag ends without a flag.
    if (std::abs(swipeDelta.x) > std::abs(swipeDelta.y)) {
        // A delta of (-160, 40) has a length of about 165, passes a threshold of 150 and raises
        // swipeLeft.
        if (swipeDelta.x < 0) {
            swipeLeft = true;
        } else {
            swipeRight = true;
        }
    }
    Reset();
}

}  // namespace plimble
