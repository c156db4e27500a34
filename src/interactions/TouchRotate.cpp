/*
 * A tap sets startRotate, which Step reads each frame to turn the object, and starts a timer
 * routine that clears it again. Both ways back to rest, the timer running out and OnDisable, go
 * through EndSpin, so the flag and the animator change together.
 */
#include "interactions/TouchRotate.h"

#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchRotate::Describe(ComponentType::Builder<TouchRotate>& type) {
    type.Field("sound", &TouchRotate::sound, kRequired)
        .Field("objectToRotate", &TouchRotate::objectToRotate, kRequired)
        .Field("speed", &TouchRotate::speed, kRequired)
        .Property("startRotate", [](const TouchRotate& t) { return t.startRotate; });
}

void TouchRotate::OnStart() { myAnimator = Object().GetComponent<Animator>(); }

void TouchRotate::Answer() {
    if (myAnimator) myAnimator->SetEnabled(false);
    startRotate = true;
    if (sound) sound->Play();
    StartRoutine("OnAnimationComplete", OnAnimationComplete());
}

void TouchRotate::Step() {
    // The turn is scaled by the frame time, so the total angle does not depend on the frame rate:
    // a speed of 90 over the two seconds gives about 180 degrees.
    if (startRotate && objectToRotate)
        objectToRotate->GetTransform().Rotate({0, 0, 1}, speed * GetWorld().DeltaTime());
}

Routine TouchRotate::OnAnimationComplete() {
    co_await Wait(kSpinSeconds);
    EndSpin();
}

void TouchRotate::OnDisable() {
    if (!startRotate) return;
    // Ended before EndSpin: a timer left waiting could cut short a spin begun after the object is
    // switched on again.
    StopRoutines("OnAnimationComplete");
    EndSpin();
}

void TouchRotate::EndSpin() {
    startRotate = false;
    if (myAnimator) myAnimator->SetEnabled(true);
}

}  // namespace plimble
