/*
 * Answer lowers the animator's idle flag and OnAnimationComplete raises it again. The class keeps
 * no timer of its own, so the return to idle depends on that operation being called from the
 * animation.
 */
#include "interactions/TouchScript.h"

#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchScript::Describe(ComponentType::Builder<TouchScript>& type) {
    type.Field("sound", &TouchScript::sound)
        .Operation("OnAnimationComplete", &TouchScript::OnAnimationComplete)
        .Check([](const TouchScript& t) {
            // The Animator's presence is all that is tested; the bool is named in the message to
            // tell the scene's author what the animator must have.
            return t.Object().GetComponent<Animator>() ? "" : "the object needs an Animator with an \"idle\" bool";
        });
}

void TouchScript::OnStart() { myAnimator = Object().GetComponent<Animator>(); }

void TouchScript::Answer() {
    if (myAnimator) myAnimator->SetBool("idle", false);
    if (sound) sound->Play();
}

void TouchScript::OnAnimationComplete() {
    if (myAnimator) myAnimator->SetBool("idle", true);
}

}  // namespace plimble
