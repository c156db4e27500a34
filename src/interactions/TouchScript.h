#pragma once
// A prop that answers a tap with its tapped animation and, if it has one, a sound. The tap
// sets the animator's "idle" bool to false; an event at the end of the tapped animation calls
// OnAnimationComplete, which sets it back.

#include "interactions/TapResponder.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Ref.h"

namespace plimble {

class Animator;
class SoundSource;

class TouchScript : public TapResponder {
public:
    static void Describe(ComponentType::Builder<TouchScript>& type);

    Ref<SoundSource> sound;  // may be none: the animation plays silently

    void OnAnimationComplete();

protected:
    void OnStart() override;
    void Answer() override;

private:
    Ref<Animator> myAnimator;
};

}  // namespace plimble
