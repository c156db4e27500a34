#include "interactions/PlaySoundOnAnimation.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Sound::Describe(RecordBuilder<Sound>& record) {
    record.Add("audio", &Sound::audio).Add("playCount", &Sound::playCount).Add("pauseTime", &Sound::pauseTime);
}

void PlaySoundOnAnimation::Describe(ComponentType::Builder<PlaySoundOnAnimation>& type) {
    type.Field("allSounds", &PlaySoundOnAnimation::allSounds).Operation("StartSound", &PlaySoundOnAnimation::StartSound);
}

void PlaySoundOnAnimation::OnStart() {
    if (!allSounds.empty()) return;
    for (SoundSource* source : Object().GetComponents<SoundSource>()) allSounds.emplace_back(*source);
}

void PlaySoundOnAnimation::StartSound(int soundNo) {
    // An animation may outnumber the sounds it was given: say so rather than read past the list.
    if (soundNo < 0 || soundNo >= static_cast<int>(allSounds.size())) {
        LogWarning("PlaySoundOnAnimation on " + Object().Path() + " has no sound " + std::to_string(soundNo) + " of " +
                   std::to_string(allSounds.size()));
        return;
    }
    StartRoutine("PlaySound", PlaySound(allSounds[static_cast<size_t>(soundNo)]));
}

Routine PlaySoundOnAnimation::PlaySound(Sound sound) {
    for (int i = 0; i < sound.playCount; ++i) {
        if (!sound.audio) co_return;
        sound.audio->Play();
        // One wait for the clip and the pause after it, so that each play is late by a frame at most.
        co_await Wait(sound.audio->ClipLength() + sound.pauseTime);
    }
}

}  // namespace plimble
