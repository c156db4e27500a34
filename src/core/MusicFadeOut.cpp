/*
 * Records the music sources playing at the start with their volumes, then lowers them frame by
 * frame. Each share multiplies the recorded volume, not the current one, so the steps do not
 * compound.
 */
#include "core/MusicFadeOut.h"

#include <algorithm>

#include "platform/content/FieldRegistration.h"
#include "platform/core/World.h"

namespace plimble {

void MusicFadeOut::Describe(ComponentType::Builder<MusicFadeOut>& type) {
    type.Field("seconds", &MusicFadeOut::seconds);
}

void MusicFadeOut::OnStart() {
    for (SoundSource* source : GetWorld().FindComponents<SoundSource>())
        if (source->channel == SoundChannel::Music && source->IsPlaying()) playing_.emplace_back(source, source->volume);
    StartRoutine("Fade", Fade());
}

Routine MusicFadeOut::Fade() {
    for (float elapsed = 0; elapsed < seconds; elapsed += GetWorld().DeltaTime()) {
        Turn(1 - elapsed / seconds);
        co_await NextFrame();
    }
    // The loop ends above silence: 0.2-second frames over 0.5 seconds stop at a share of 0.2.
    Turn(0);
}

void MusicFadeOut::Turn(float share) {
    for (auto& [source, own] : playing_) {
        if (!source) continue;
        source->volume = own * std::clamp(share, 0.0f, 1.0f);
        source->ApplyMix();
    }
}

}  // namespace plimble
