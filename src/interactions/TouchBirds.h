#pragma once
// A bird that crosses the sky when sent (the McDonald rhyme sends one now and then) and
// answers a tap with its sound and its tapped animation; the animation's last event sets it
// back to flying. Taps count even under a dialog, as the bird is part of the scenery.

#include "interactions/CrossingProp.h"
#include "platform/core/Ref.h"

namespace plimble {

class Animator;

class TouchBirds : public CrossingProp {
public:
    static void Describe(ComponentType::Builder<TouchBirds>& type);

    void OnTap(const PointerEvent& event) override;
    // The tapped animation is over.
    void OnAnimationComplete();

protected:
    void OnStart() override;

private:
    Ref<Animator> myAnimator;
};

}  // namespace plimble
