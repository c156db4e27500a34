#pragma once
// The sound device, through SDL_mixer. A clip is rendered by the Synthesizer the first time
// it plays and kept by name; each voice (one per sound source) plays on a mixer channel of
// its own while it sounds, and a channel that has gone quiet is lent to the next voice. Stop
// fades the voice out over a few milliseconds, so a cut-off song does not click. The
// rendered clips are kept up to a memory budget: past it, the clips played longest ago that
// are not sounding are let go and rendered again if they play again.
//
// Without a device (none, or it fails to open) it logs one warning and every call does
// nothing: sound sources keep their timing on the game clock either way.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace plimble {

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr std::size_t kDefaultKeptBytes = 24u << 20;  // about nine minutes of sound

    // Opens the default sound device (SDL's audio subsystem is started here and stopped
    // again by the destructor). `keptBytes` is the budget of rendered clips kept.
    explicit SdlAudioOutput(std::size_t keptBytes = kDefaultKeptBytes);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

    // False when the device could not be opened and the output is silent.
    [[nodiscard]] bool HasDevice() const { return hasDevice_; }
    // Bytes of rendered clips kept now.
    [[nodiscard]] std::size_t KeptBytes() const { return soundBytes_; }

private:
    struct Sound;
    struct Channel {
        int voice = 0;                    // the voice last started here; 0: none (voices count from 1)
        std::uint64_t startedAt = 0;      // the play counter then, to find the oldest
    };

    // The rendered clip, rendering it now if it is not kept; null when it cannot be played.
    Sound* SoundOf(const AudioClip& clip);
    // The channel `voice` plays on: its own, a quiet one, a new one, or the oldest.
    int ChannelFor(int voice);
    [[nodiscard]] bool IsSounding(const Sound& sound) const;
    // Lets go of the clips played longest ago, not sounding and not `keep`, while over budget.
    void Trim(const Sound& keep);

    const std::size_t keptBytes_;
    bool hasDevice_ = false;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;  // by clip name
    std::size_t soundBytes_ = 0;                             // samples held by sounds_
    std::vector<Channel> channels_;                          // by mixer channel
    std::uint64_t plays_ = 0;                                // plays so far
};

}  // namespace plimble
