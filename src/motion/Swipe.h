#pragma once
// Turns a one-finger horizontal drag into a single swipe-left or swipe-right, raised for one
// frame and at most once per touch. It measures in screen pixels, on the first touch only:
// the straight distance from where the finger came down to where it is now, taken afresh
// each frame. Readers poll once per frame: `enableSwipe` first, then SwipeLeft, then
// SwipeRight; a flag lives until the detector's next enabled frame clears it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class Swipe : public Component {
public:
    static void Describe(ComponentType::Builder<Swipe>& type);

    float magnitude = 0;      // pixels: the length of the drag last measured, kept between drags
    float swipeDistance = 0;  // pixels a drag must exceed; 0 stands for kDefaultSwipeDistance
    bool enableSwipe = false;  // master switch; while false touches are ignored and nothing is cleared

    static constexpr float kDefaultSwipeDistance = 150.0f;  // pixels

    [[nodiscard]] bool SwipeLeft() const { return swipeLeft; }
    [[nodiscard]] bool SwipeRight() const { return swipeRight; }

protected:
    void OnStart() override;
    void Step() override;

private:
    // Ends the current drag; the flags and `magnitude` stay as they are.
    void Reset();
    // Measures the drag and, past the threshold, raises a flag and ends the drag.
    void CalculateSwipeDistance();

    bool swipeLeft = false;
    bool swipeRight = false;
    Vector2 startTouch;  // pixels, where the current drag began; (0, 0) while idle
    Vector2 swipeDelta;  // pixels, current position minus startTouch; (0, 0) when not measured
    bool isdragging = false;
};

}  // namespace plimble
