#pragma once
// The sound device, through SDL's audio callback and the game's own SoundMixer. A clip is
// rendered (by the Synthesizer, or by a ClipRenderer that takes it) and kept by name: on a
// worker thread when it is prepared ahead (where there are no threads, as it is prepared),
// otherwise the first time it plays. A Play of a clip whose render has begun waits for that
// render; one still waiting its turn is rendered by the Play itself. Each voice (one per sound source) plays on a mixer channel of
// its own while it sounds, and a channel that has gone quiet is lent to the next voice. Stop
// fades the voice out over a few milliseconds, so a cut-off song does not click. The
// rendered clips are kept up to a memory budget: past it, the clips used longest ago that
// are not sounding are let go and rendered again if they play again. A prepared clip counts
// against the budget from Prepare on and is never let go before its render is done.
//
// Without a device (none, or it fails to open) every call does nothing and Problem() says
// why: sound sources keep their timing on the game clock either way. Opening logs nothing, so
// that it may run on a worker thread (LateAudioOutput).
//
// An offline output (Offline) has no device and touches no SDL: it mixes only when MixInto
// asks, which a headless run does frame by frame in game time. Its clips always count as
// prepared and a Play waits for its clip's render, so the game's timing never depends on how
// fast the machine renders and identical runs mix identical samples.

#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "sdl/ClipRenderer.h"
#include "sdl/SoundMixer.h"

namespace plimble {

class SdlAudioOutput final : public AudioOutput {
public:
    // About six minutes of sound: the longest song (168 s, 7.4 MB) twice over with the effects.
    static constexpr std::size_t kDefaultKeptBytes = 16u << 20;

    // Called with each clip just before it is rendered, on the thread rendering it.
    using RenderHook = std::function<void(const AudioClip&)>;

    // Opens the default sound device (SDL's audio subsystem is started here and stopped
    // again by the destructor). `keptBytes` is the budget of rendered clips kept.
    explicit SdlAudioOutput(std::size_t keptBytes = kDefaultKeptBytes, RenderHook onRender = {},
                            std::shared_ptr<ClipRenderer> instruments = nullptr);
    // Mixes without a device, when MixInto asks.
    static std::unique_ptr<SdlAudioOutput> Offline(std::shared_ptr<ClipRenderer> instruments = nullptr,
                                                   std::size_t keptBytes = kDefaultKeptBytes);
    // Waits for the render under way, if any; renders still waiting their turn are dropped.
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Prepare(const AudioClip& clip) override;
    [[nodiscard]] bool IsPrepared(const AudioClip& clip) const override;
    void SetPaused(bool isPaused) override;

    // False when the device could not be opened and the output is silent.
    [[nodiscard]] bool HasDevice() const { return device_ != 0; }
    // The next `frames` frames of the mix (SoundMixer::kChannels samples each); offline only.
    void MixInto(std::int16_t* out, std::size_t frames);
    // Why there is no device; empty when there is one.
    [[nodiscard]] const std::string& Problem() const { return problem_; }
    // Logs that the game plays silently, and why (a Problem()).
    static void LogSilence(const std::string& problem);
    // Mixer channels playing now (paused ones included).
    [[nodiscard]] int PlayingChannels() const;
    // Bytes of rendered clips kept now.
    [[nodiscard]] std::size_t KeptBytes() const { return soundBytes_; }

private:
    struct Render;
    struct Sound;
    struct Channel {
        int voice = 0;                    // the voice last started here; 0: none (voices count from 1)
        std::uint64_t startedAt = 0;      // the play counter then, to find the oldest
    };
    struct Offline_ {};
    SdlAudioOutput(Offline_, std::size_t keptBytes, std::shared_ptr<ClipRenderer> instruments);
    // Holds the device's lock, so the callback does not mix while the mixer changes.
    class Lock;
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    // The rendered clip, rendering it now if it is not kept; null when it cannot be played.
    Sound* SoundOf(const AudioClip& clip);
    // The samples of a prepared clip: waits for the worker, or renders them here when the
    // worker has not begun.
    MixerSound TakeRender(Render& render);
    [[nodiscard]] MixerSound RenderNow(const AudioClip& clip) const;
    // Bytes of `clip`'s samples once rendered, known from its length ahead.
    [[nodiscard]] std::size_t BytesOf(const AudioClip& clip) const;
    void Work();
    // The channel `voice` plays on: its own, a quiet one, a new one, or the oldest.
    int ChannelFor(int voice);
    [[nodiscard]] bool IsSounding(const Sound& sound) const;
    // Mixing: a device is open, or the output is offline.
    [[nodiscard]] bool IsActive() const { return device_ != 0 || isOffline_; }
    // Its prepared render is queued or under way.
    [[nodiscard]] bool IsRendering(const Sound& sound) const;
    // Lets go of the clips used longest ago, not sounding, not rendering and not `keep`,
    // while over budget.
    void Trim(const Sound& keep);

    const std::size_t keptBytes_;
    const RenderHook onRender_;
    const std::shared_ptr<ClipRenderer> instruments_;
    const bool isOffline_ = false;
    std::uint32_t device_ = 0;  // SDL's audio device; 0: none
    std::string problem_;
    SoundMixer mixer_;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;  // by clip name
    std::size_t soundBytes_ = 0;                             // samples held or being rendered for sounds_
    std::vector<Channel> channels_;                          // by mixer channel
    std::uint64_t uses_ = 0;                                 // plays and preparations so far
    bool hasNoWorker_ = false;                               // no thread could be started

    // Shared with the worker, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable workToDo_;   // a render was queued, or the output is closing
    std::condition_variable renderDone_;
    std::deque<std::shared_ptr<Render>> queue_;  // prepared clips not begun, oldest first
    bool closing_ = false;
    std::thread worker_;  // started by the first Prepare
};

}  // namespace plimble
