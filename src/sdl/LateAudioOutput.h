#pragma once
// An audio output whose device opens on a worker thread once Open is called; the window's
// loop calls it after its first frame is shown. Finding out that a machine has no sound
// device takes SDL some 120 ms (PulseAudio, then ALSA, whose hotplug thread is waited for as
// it closes), which would otherwise all come before the first frame.
//
// Until the device is open, what the game asks is kept and then done: the clips to prepare,
// the pause, and each voice's latest Play with its volume (a voice stopped meanwhile, or a
// clip that would have ended by then, is not started late). Clips are not reported prepared
// before the device is open, so a scene load waits for them as it waits for their render.
// When no device opens, the output stays silent. Main thread only; the opening runs on the
// worker and nothing else does.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"

namespace plimble {

class LateAudioOutput final : public AudioOutput {
public:
    // The device's output, or null with `problem` set when there is none. Runs on the worker.
    using Opener = std::function<std::unique_ptr<AudioOutput>(std::string& problem)>;
    using Clock = std::chrono::steady_clock;

    explicit LateAudioOutput(Opener open);
    // Waits for the opening under way, if any.
    ~LateAudioOutput() override;
    LateAudioOutput(const LateAudioOutput&) = delete;
    LateAudioOutput& operator=(const LateAudioOutput&) = delete;

    // Starts opening the device; once only.
    void Open();
    // The opening is over, with a device or without (what was kept is done by then).
    [[nodiscard]] bool IsSettled() const;
    // Waits for the opening under way, if any, and settles it. SDL's subsystems may not start
    // and stop on two threads at once: the window calls this before it closes.
    void WaitUntilSettled();

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Prepare(const AudioClip& clip) override;
    [[nodiscard]] bool IsPrepared(const AudioClip& clip) const override;
    void SetPaused(bool isPaused) override;

private:
    struct Waiting {
        AudioClip clip;
        float volume = 1;
        bool loop = false;
        Clock::time_point askedAt;
    };

    // The device's output once it is open, or null; the first call after the opening ends
    // hands it what was kept (and logs why there is no sound, if there is none).
    AudioOutput* Device() const;
    // Takes what the worker opened, once it is done, and hands it what was kept.
    void Settle() const;

    Opener open_;
    mutable std::thread worker_;
    mutable bool isSettled_ = false;
    mutable std::unique_ptr<AudioOutput> device_;
    // Kept until the device is open.
    mutable std::map<int, Waiting> voices_;
    mutable std::vector<AudioClip> prepared_;
    mutable bool isPaused_ = false;

    // Shared with the worker.
    mutable std::mutex mutex_;
    mutable bool isOpened_ = false;
    mutable std::unique_ptr<AudioOutput> opened_;
    mutable std::string problem_;
};

}  // namespace plimble
