#pragma once
// A prop that turns: either it spins on the spot all the time (`speed` degrees a second), or,
// in single-turn mode, it makes one full turn each time a finger lands on it, `speed` degrees
// a frame (negative turns the other way), with its sound. The turn is steered toward the
// angle reached so far at no more than 10 degrees a frame, so a prop set faster than that
// lags behind and finishes short of a full circle. A touch during a turn does not restart
// it; it plays the sound again only if the sound has ended.
//
// Phones and tablets look at the first touch; the desktop build, which has a mouse, looks at
// the left button instead.

#include <optional>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/services/PlatformIdentity.h"

namespace plimble {

class RotateObject : public Component {
public:
    static void Describe(ComponentType::Builder<RotateObject>& type);

    float speed = 0;            // continuous: degrees a second; single turn: degrees a frame
    bool singleRotate = false;  // one turn per touch instead of a steady spin

    // Starts a turn when a new touch (or click) lands on the prop's own collider.
    void OnTouch();
    // The prop's sound, unless it is still playing.
    void PlaySound();

protected:
    void OnStart() override;
    void Step() override;

private:
    // Where a finger (or the mouse button) went down this frame, in screen pixels.
    [[nodiscard]] std::optional<Vector2> NewTouchPoint() const;
    void StepSingleTurn();

    float angle = 0;  // degrees of the current turn so far
    bool startSingleRotate = false;
    RuntimePlatform platform = RuntimePlatform::Desktop;
};

}  // namespace plimble
