/*
 * Mixes sounds on numbered channels into one stereo 16-bit stream. Play, SetVolume and FadeOut
 * only change a channel's state; Mix does the work, advancing each position and fade as it writes,
 * so time passes only as buffers are asked for. A channel without a sound is free, and resetting
 * it to a default Channel is how it stops. While paused, Mix writes zeros and moves nothing.
 */
#include "sdl/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace plimble {

SoundMixer::SoundMixer(int channels) { SetChannelCount(channels); }

void SoundMixer::SetChannelCount(int count) {
    if (count > ChannelCount()) channels_.resize(static_cast<std::size_t>(count));
}

void SoundMixer::Play(int channel, std::shared_ptr<const MixerSound> sound, float volume, bool loop) {
    if (channel < 0 || channel >= ChannelCount()) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c = Channel{};
    // Checked after the reset, so an unplayable sound still silences the channel. Mix relies on
    // it: a length of 0 would break its fmod, and a rate of 0 would never advance.
    if (!sound || sound->Frames() == 0 || sound->rate <= 0) return;
    c.sound = std::move(sound);
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    c.loop = loop;
}

void SoundMixer::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= ChannelCount()) return;
    channels_[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0.0f, 1.0f);
}

void SoundMixer::FadeOut(int channel, float seconds) {
    if (channel < 0 || channel >= ChannelCount()) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    // A fade under way is left alone, so repeated calls cannot restart it. The minimum of one
    // frame keeps fadeLength above 0, which is how Mix knows a fade is on.
    if (!c.sound || c.fadeLeft > 0) return;
    c.fadeLength = c.fadeLeft = std::max(1.0, static_cast<double>(seconds) * kRate);
}

void SoundMixer::StopAll() {
    for (Channel& c : channels_) c = Channel{};
}

bool SoundMixer::IsPlaying(int channel) const {
    return channel >= 0 && channel < ChannelCount() && channels_[static_cast<std::size_t>(channel)].sound != nullptr;
}

const MixerSound* SoundMixer::SoundOn(int channel) const {
    return IsPlaying(channel) ? channels_[static_cast<std::size_t>(channel)].sound.get() : nullptr;
}

float SoundMixer::SampleAt(const MixerSound& sound, double frame, int side, bool loop) {
    const std::size_t frames = sound.Frames();
    const auto first = static_cast<std::size_t>(frame);
    std::size_t second = first + 1;
    // Past the last frame a loop blends into its first frame, while a single play holds the last.
    if (second >= frames) second = loop ? 0 : first;
    const double share = frame - static_cast<double>(first);
    const int channel = sound.channels == 1 ? 0 : side;
    const auto at = [&](std::size_t f) {
        return static_cast<double>(sound.samples[f * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(channel)]);
    };
    return static_cast<float>(at(first) + (at(second) - at(first)) * share);
}

void SoundMixer::Mix(std::int16_t* out, std::size_t frames) {
    sum_.assign(frames * kChannels, 0.0f);
    if (!isPaused_) {
        for (Channel& c : channels_) {
            if (!c.sound) continue;
            const MixerSound& sound = *c.sound;
            // A 22050 Hz sound steps by 0.5, so every second output frame falls halfway between
            // two of its frames.
            const double step = static_cast<double>(sound.rate) / kRate;
            const auto length = static_cast<double>(sound.Frames());
            for (std::size_t f = 0; f < frames; ++f) {
                if (c.position >= length) {
                    if (!c.loop) break;
                    // Keeps the fraction, so loops do not drift: at length 100, position 100.5
                    // becomes 0.5.
                    c.position = std::fmod(c.position, length);
                }
                float gain = c.volume;
                if (c.fadeLength > 0) {
                    if (c.fadeLeft <= 0) break;
                    gain *= static_cast<float>(c.fadeLeft / c.fadeLength);
                    c.fadeLeft -= 1;
                }
                for (int side = 0; side < kChannels; ++side)
                    sum_[f * kChannels + static_cast<std::size_t>(side)] += gain * SampleAt(sound, c.position, side, c.loop);
                c.position += step;
            }
            // Freed in the same call that finishes it, so IsPlaying is false right after this
            // buffer.
            if ((c.position >= length && !c.loop) || (c.fadeLength > 0 && c.fadeLeft <= 0)) c = Channel{};
        }
    }
    // Clamped only after all channels are added: 20000 + 20000 gives 32767 instead of wrapping
    // negative.
    for (std::size_t i = 0; i < sum_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum_[i], -32768.0f, 32767.0f)));
}

}  // namespace plimble
