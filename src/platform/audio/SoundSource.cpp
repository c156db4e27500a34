/*
 * Plays a clip on one output voice while keeping the playing state on the game clock. Play records
 * the start time and clip length, then tells the output; IsPlaying works from those records alone,
 * so it gives the same answer without an output. Stop clears the state, and ApplyMix resends the
 * volume during a play.
 */
#include "platform/audio/SoundSource.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/audio/AudioOutput.h"
#include "platform/services/Services.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

// Numbers start at 1 and are not reused, so two sources never share a voice.
int NextVoice() {
    static int voices = 0;
    return ++voices;
}

}  // namespace

void SoundSource::Describe(ComponentType::Builder<SoundSource>& type) {
    type.Field("clip", &SoundSource::clip)
        .Field("volume", &SoundSource::volume)
        .Field("loop", &SoundSource::loop)
        .Field("playOnEnable", &SoundSource::playOnEnable)
        .Field("channel", &SoundSource::channel)
        .Property("isPlaying", [](const SoundSource& s) { return s.IsPlaying(); })
        .Operation("Play", &SoundSource::Play)
        .Operation("Stop", &SoundSource::Stop);
}

SoundSource::SoundSource() : voice_(NextVoice()) {}

void SoundSource::OnEnable() {
    if (playOnEnable) Play();
}

void SoundSource::OnDisable() { Stop(); }

void SoundSource::Play() {
    if (!IsActiveAndEnabled()) {
        LogWarning("SoundSource on " + Object().Path() + " is disabled or inactive; Play is ignored");
        return;
    }
    // Comes before the clip check, so Play without a clip still ends the previous sound.
    Stop();
    if (!clip) return;
    World& world = GetWorld();
    startTime_ = world.Time();
    // Length and loop are copied, so changing the fields during a play does not alter when it
    // ends.
    playLength_ = clip->Length();
    isStarted_ = true;
    isLooping_ = loop;
    // Sent even at volume 0, so that ApplyMix can make the sound heard midway.
    if (AudioOutput* out = world.GetServices().audio.get()) out->Play(voice_, *clip, MixedVolume(), loop);
}

void SoundSource::ApplyMix() {
    if (!IsPlaying()) return;
    if (AudioOutput* out = GetWorld().GetServices().audio.get()) out->SetVolume(voice_, MixedVolume());
}

float SoundSource::MixedVolume() const { return GetWorld().GetServices().mix->IsOn(channel) ? volume : 0.0f; }

void SoundSource::Stop() {
    if (!isStarted_) return;
    isStarted_ = false;
    if (AudioOutput* out = GetWorld().GetServices().audio.get()) out->Stop(voice_);
}

bool SoundSource::IsPlaying() const {
    if (!isStarted_) return false;
    // A 2-second clip started at 10 counts as finished just before 12, by the tolerance.
    return isLooping_ || GetWorld().Time() + kWaitTolerance < startTime_ + playLength_;
}

double SoundSource::PlayedSeconds() const { return IsPlaying() ? GetWorld().Time() - startTime_ : 0; }

float SoundSource::ClipLength() const { return clip ? clip->Length() : 0; }

}  // namespace plimble
