/*
 * The sound is settled once, in OnStart, so that Answer needs no lookup at tap time; a sound given
 * by the scene wins over the object's own.
 */
#include "interactions/TouchSound.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchSound::Describe(ComponentType::Builder<TouchSound>& type) {
    type.Field("sound", &TouchSound::sound)
        .Operation("OnAnimationComplete", &TouchSound::OnAnimationComplete)
        .Check([](const TouchSound& t) {
            // The same two sources in the same order as OnStart, so a scene that passes has
            // something to play.
            return t.sound || t.Object().GetComponent<SoundSource>()
                       ? ""
                       : "give \"sound\" or put a SoundSource on the object: a tap has nothing to play";
        });
}

void TouchSound::OnStart() {
    if (!sound) sound = Object().GetComponent<SoundSource>();
}

void TouchSound::Answer() {
    if (sound) sound->Play();
}

}  // namespace plimble
