/*
 * Plays clips on SDL_mixer's channels. Play takes the rendered samples from SoundOf, which makes
 * and keeps them on first use, then a channel from ChannelFor, and starts the one on the other.
 * Stop and SetVolume search channels_, whose index is the mixer's channel number, for the voice.
 * Each play raises plays_ and stamps both channel and sound with it, so ChannelFor and Trim can
 * tell the oldest without a clock.
 */
#include "desktop/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "desktop/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace plimble {

namespace {

constexpr int kMixChunkSamples = 1024;   // per mixing pass: about 46 ms at 22050 Hz
constexpr int kFirstChannels = 16;       // a scene rarely sounds more at once
constexpr int kMaxChannels = 64;         // past this the oldest play is cut off
constexpr int kStopFadeMilliseconds = 20;  // a stop fades this quickly instead of clicking

// Clamped before scaling, so out-of-range volumes are harmless; 0.5 becomes 64 of the mixer's 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct SdlAudioOutput::Sound {
    std::vector<std::int16_t> samples;  // owned here: the chunk only points at them
    Mix_Chunk* chunk = nullptr;
    std::uint64_t playedAt = 0;         // the play counter at its last play

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // The body runs before the members are destroyed, so the chunk is gone before the samples it
    // points at.
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
    }
    [[nodiscard]] std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
};

SdlAudioOutput::SdlAudioOutput(std::size_t keptBytes) : keptBytes_(keptBytes) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine(std::string("[sound] warning: no sound device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    // No changes allowed: SDL converts for the device, so the mixer takes the samples the
    // Synthesizer makes just as they are.
    if (Mix_OpenAudioDevice(Synthesizer::kSampleRate, AUDIO_S16SYS, 1, kMixChunkSamples, nullptr, 0) != 0) {
        LogLine(std::string("[sound] warning: the sound device did not open (") + Mix_GetError() +
                "); the game plays silently");
        // Undone here because the destructor returns early when hasDevice_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    hasDevice_ = true;
    // Sized by the count the mixer reports, so an index into channels_ is also a valid mixer
    // channel.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!hasDevice_) return;
    Mix_HaltChannel(-1);
    // The chunks must be freed while the mixer is still open; left to the member's own
    // destruction, that would come after Mix_CloseAudio.
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    if (!hasDevice_) return;
    // Fetched before a channel is chosen, so a clip that cannot play cuts nothing off.
    Sound* sound = SoundOf(clip);
    if (!sound) return;
    const int channel = ChannelFor(voice);
    // This replaces the channel's former voice: if that one was cut off, its later Stop or
    // SetVolume finds nothing to act on.
    channels_[static_cast<std::size_t>(channel)] = {voice, ++plays_};
    sound->playedAt = plays_;
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, sound->chunk, loop ? -1 : 0) < 0)
        LogLine("[sound] warning: " + clip.name + " did not play (" + Mix_GetError() + ")");
}

void SdlAudioOutput::SetVolume(int voice, float volume) {
    if (!hasDevice_) return;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice == voice) Mix_Volume(static_cast<int>(c), MixVolume(volume));
}

void SdlAudioOutput::Stop(int voice) {
    if (!hasDevice_) return;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].voice != voice) continue;
        Mix_FadeOutChannel(static_cast<int>(c), kStopFadeMilliseconds);
        // The voice lets go at once while the channel is still fading. A new play of the same
        // voice therefore looks for another channel, and SetVolume leaves the fade alone.
        channels_[c].voice = 0;
    }
}

SdlAudioOutput::Sound* SdlAudioOutput::SoundOf(const AudioClip& clip) {
    // The name alone is the key, so clips that sound different need different names.
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second.get();
    auto sound = std::make_unique<Sound>();
    sound->samples = Synthesizer::Render(clip);
    if (sound->samples.empty()) return nullptr;  // a clip of no length has nothing to play
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                     static_cast<Uint32>(sound->Bytes()));
    if (!sound->chunk) {
        LogLine("[sound] warning: " + clip.name + " could not be loaded (" + Mix_GetError() + ")");
        return nullptr;
    }
    Sound* kept = sound.get();
    soundBytes_ += kept->Bytes();
    sounds_[clip.name] = std::move(sound);
    // The new sound has not been stamped yet, and its playedAt of 0 would make it look like the
    // oldest; passing it as the one to keep protects it.
    Trim(*kept);
    return kept;
}

int SdlAudioOutput::ChannelFor(int voice) {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice == voice) return static_cast<int>(c);
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    if (channels_.size() < kMaxChannels) {
        // Doubling goes 16, 32, 64. The first added channel has the old count as its index, so
        // growing from 16 returns channel 16. If the mixer adds none, the oldest play is taken
        // instead.
        const std::size_t added = channels_.size();
        channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(added * 2))));
        if (channels_.size() > added) return static_cast<int>(added);
    }
    // Age is all that counts here: a looping song that started first is cut off before a newer
    // short effect.
    auto oldest = std::min_element(channels_.begin(), channels_.end(),
                                   [](const Channel& a, const Channel& b) { return a.startedAt < b.startedAt; });
    return static_cast<int>(oldest - channels_.begin());
}

// A quiet channel can still report the last chunk it played, so Mix_Playing has to be asked as
// well.
bool SdlAudioOutput::IsSounding(const Sound& sound) const {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (Mix_Playing(static_cast<int>(c)) && Mix_GetChunk(static_cast<int>(c)) == sound.chunk) return true;
    return false;
}

void SdlAudioOutput::Trim(const Sound& keep) {
    // Drops one sound per pass. With a budget of 100 bytes and sounds of 60, 50 and a new 40, the
    // total of 150 falls to 90 once the 60 goes, and the loop ends. The total may stay over budget
    // when only sounding clips and the kept one remain.
    while (soundBytes_ > keptBytes_) {
        auto oldest = sounds_.end();
        for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
            const Sound& s = *it->second;
            if (&s == &keep || IsSounding(s)) continue;
            if (oldest == sounds_.end() || s.playedAt < oldest->second->playedAt) oldest = it;
        }
        if (oldest == sounds_.end()) return;  // everything left is sounding
        // Subtracted before the erase, which destroys the sound whose size is read.
        soundBytes_ -= oldest->second->Bytes();
        sounds_.erase(oldest);
    }
}

}  // namespace plimble
