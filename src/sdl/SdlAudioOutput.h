#pragma once
// The sound device, through SDL_mixer. A clip is rendered by the Synthesizer and kept by name:
// on a worker thread when it is prepared ahead (where there are no threads, as it is
// prepared), otherwise the first time it plays. A Play of a clip whose render has begun waits
// for that render; one still waiting its turn is rendered by the Play itself. Each voice (one
// per sound source) plays on a mixer channel of its own while it sounds, and a channel that
// has gone quiet is lent to the next voice. Stop fades the voice out over a few milliseconds,
// so a cut-off song does not click. The rendered clips are kept up to a memory budget: past
// it, the clips used longest ago that are not sounding are let go and rendered again if they
// play again. A prepared clip counts against the budget from Prepare on and is never let go
// before its render is done.
//
// Without a device (none, or it fails to open) every call does nothing and Problem() says
// why: sound sources keep their timing on the game clock either way. Opening logs nothing, so
// that it may run on a worker thread (LateAudioOutput).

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

namespace plimble {

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr std::size_t kDefaultKeptBytes = 16u << 20;  // about six minutes of sound

    // Called with each clip just before it is rendered, on the thread rendering it.
    using RenderHook = std::function<void(const AudioClip&)>;

    // Opens the default sound device (SDL's audio subsystem is started here and stopped
    // again by the destructor). `keptBytes` is the budget of rendered clips kept.
    explicit SdlAudioOutput(std::size_t keptBytes = kDefaultKeptBytes, RenderHook onRender = {});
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
    [[nodiscard]] bool HasDevice() const { return hasDevice_; }
    // Why there is no device; empty when there is one.
    [[nodiscard]] const std::string& Problem() const { return problem_; }
    // Logs that the game plays silently, and why (a Problem()).
    static void LogSilence(const std::string& problem);
    // Bytes of rendered clips kept now.
    [[nodiscard]] std::size_t KeptBytes() const { return soundBytes_; }

private:
    struct Render;
    struct Sound;
    struct Channel {
        int voice = 0;                    // the voice last started here; 0: none (voices count from 1)
        std::uint64_t startedAt = 0;      // the play counter then, to find the oldest
    };

    // The rendered clip, rendering it now if it is not kept; null when it cannot be played.
    Sound* SoundOf(const AudioClip& clip);
    // The samples of a prepared clip: waits for the worker, or renders them here when the
    // worker has not begun.
    std::vector<std::int16_t> TakeRender(Render& render);
    [[nodiscard]] std::vector<std::int16_t> RenderNow(const AudioClip& clip) const;
    // Hands `samples` to the mixer; false (with a warning) when it does not take them.
    bool Load(Sound& sound, std::vector<std::int16_t> samples, const std::string& name);
    void Work();
    // The channel `voice` plays on: its own, a quiet one, a new one, or the oldest.
    int ChannelFor(int voice);
    [[nodiscard]] bool IsSounding(const Sound& sound) const;
    // Its prepared render is queued or under way.
    [[nodiscard]] bool IsRendering(const Sound& sound) const;
    // Lets go of the clips used longest ago, not sounding, not rendering and not `keep`,
    // while over budget.
    void Trim(const Sound& keep);

    const std::size_t keptBytes_;
    const RenderHook onRender_;
    bool hasDevice_ = false;
    std::string problem_;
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
