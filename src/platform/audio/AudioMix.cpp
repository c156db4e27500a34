/*
 * Flips one channel's switch and has that channel's sources, inactive ones included, resend their
 * volume; setting a switch to its current value does nothing.
 */
#include "platform/audio/AudioMix.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"

namespace plimble {

void AudioMix::SetOn(World& world, SoundChannel channel, bool isOn) {
    if (isOn_[Index(channel)] == isOn) return;
    isOn_[Index(channel)] = isOn;
    for (SoundSource* source : world.FindComponents<SoundSource>(/*includeInactive=*/true))
        if (source->channel == channel) source->ApplyMix();
}

}  // namespace plimble
