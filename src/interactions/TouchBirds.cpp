/*
 * Adds an answer to taps on top of a crossing. A tap leaves the crossing alone and only clears the
 * animator's "idle" flag, which OnAnimationComplete sets again.
 */
#include "interactions/TouchBirds.h"

#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "interactions/CrossingPropFields.h"

namespace plimble {

void TouchBirds::Describe(ComponentType::Builder<TouchBirds>& type) {
    DescribeCrossing(type);
    type.Operation("OnAnimationComplete", &TouchBirds::OnAnimationComplete);
}

void TouchBirds::OnStart() {
    // This override replaces the base's start, which would not run without this call.
    CrossingProp::OnStart();
    myAnimator = Object().GetComponent<Animator>();
}

void TouchBirds::OnTap(const PointerEvent& event) {
    if (event.clickCount != 1) return;
    if (auto* sound = Object().GetComponent<SoundSource>()) sound->Play();
    if (myAnimator) myAnimator->SetBool("idle", false);
}

void TouchBirds::OnAnimationComplete() {
    if (myAnimator) myAnimator->SetBool("idle", true);
}

}  // namespace plimble
