/*
 * Chooses between two answers to a tap by comparing the animator's current state name with
 * `animationName`. OnStart looks the animator up once, and OnTap reads it through that handle;
 * without one, a tap ends in the `soundNotMoving` branch.
 */
#include "rhymes/MaryTouch.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void MaryTouch::Describe(ComponentType::Builder<MaryTouch>& type) {
    type.Field("animationName", &MaryTouch::animationName)
        .Field("sound", &MaryTouch::sound)
        .Field("soundNotMoving", &MaryTouch::soundNotMoving)
        .Field("lockMaryTouch", &MaryTouch::lockMaryTouch)
        .Operation("OnAnimationComplete", &MaryTouch::OnAnimationComplete)
        .Check([](const MaryTouch& m) {
            return m.Object().GetComponent<Animator>() ? "" : "the object needs an Animator for Mary's poses";
        });
}

void MaryTouch::OnStart() { myAnimator = Object().GetComponent<Animator>(); }

void MaryTouch::OnTap(const PointerEvent& event) {
    if (GameManager::TapsBlocked()) return;
    // Quick presses on one target count up: at 0, 0.2 and 0.4 s they give 1, 2 and 3, so only the
    // first gets an answer, not even a sound for the others.
    if (event.clickCount != 1) return;
    if (event.pressed) LogLine(event.pressed->Name());
    if (myAnimator && myAnimator->CurrentStateName() == animationName && !lockMaryTouch) {
        LogLine("Mary Standing");
        myAnimator->SetTrigger("touch");
        if (sound) sound->Play();
    } else if (soundNotMoving) {
        soundNotMoving->Play();
    }
}

}  // namespace plimble
