#pragma once
// A prop that answers a tap with a two-second spin of `objectToRotate` about its own z axis,
// with its sound. Its animation is switched off while it spins, so that the animation does
// not fight the spin for the rotation. A tap while spinning starts a second timer; the first
// still ends the spin two seconds after the first tap.

#include "interactions/TapResponder.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Ref.h"

namespace plimble {

class Animator;
class SceneObject;
class SoundSource;

class TouchRotate : public TapResponder {
public:
    static void Describe(ComponentType::Builder<TouchRotate>& type);

    Ref<SoundSource> sound;
    Ref<SceneObject> objectToRotate;  // the object that spins
    float speed = 0;                  // degrees per second

protected:
    void OnStart() override;
    void Step() override;
    // A prop switched off mid-spin comes back resting, animation on, its timers ended.
    void OnDisable() override;
    void Answer() override;

private:
    static constexpr float kSpinSeconds = 2;

    Routine OnAnimationComplete();
    void EndSpin();

    Ref<Animator> myAnimator;
    bool startRotate = false;  // spinning
};

}  // namespace plimble
