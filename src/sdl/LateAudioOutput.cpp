/*
 * Stands in for an audio device while a worker thread opens it. The worker leaves its result in
 * opened_ and problem_ under the mutex and raises isOpened_. Nearly every call goes through
 * Device, which notices that flag, joins the worker and has Settle replay the kept requests; until
 * then the calls store what they were asked.
 */
#include "sdl/LateAudioOutput.h"

#include <SDL.h>

#include <algorithm>

#include "sdl/SdlAudioOutput.h"

namespace plimble {

LateAudioOutput::LateAudioOutput(Opener open) : open_(std::move(open)) {}

LateAudioOutput::~LateAudioOutput() {
    // Destroying a std::thread that is still joinable would end the program.
    if (worker_.joinable()) worker_.join();
}

void LateAudioOutput::Open() {
    if (worker_.joinable() || isSettled_) return;
    worker_ = std::thread([this] {
        std::string problem;
        std::unique_ptr<AudioOutput> output = open_(problem);
        {
            std::lock_guard lock(mutex_);
            opened_ = std::move(output);
            problem_ = std::move(problem);
            isOpened_ = true;
        }
        SDL_TLSCleanup();  // SDL frees its per-thread data (the error message) only on its own threads
    });
}

bool LateAudioOutput::IsSettled() const {
    Device();
    return isSettled_;
}

void LateAudioOutput::WaitUntilSettled() {
    if (isSettled_ || !worker_.joinable()) return;
    worker_.join();
    Settle();
}

AudioOutput* LateAudioOutput::Device() const {
    if (isSettled_ || !worker_.joinable()) return device_.get();
    {
        std::lock_guard lock(mutex_);
        if (!isOpened_) return nullptr;
    }
    // The worker has nothing left to do but end.
    worker_.join();
    Settle();
    return device_.get();
}

// Both callers join the worker first, so problem_ can be read here without the lock.
void LateAudioOutput::Settle() const {
    {
        std::lock_guard lock(mutex_);
        device_ = std::move(opened_);
    }
    isSettled_ = true;
    if (!device_) {
        if (!problem_.empty()) SdlAudioOutput::LogSilence(problem_);
    } else {
        for (const AudioClip& clip : prepared_) device_->Prepare(clip);
        // The pause is passed on before any voice is played.
        if (isPaused_) device_->SetPaused(true);
        const Clock::time_point now = Clock::now();
        for (const auto& [voice, waiting] : voices_) {
            // A one-shot clip of 2 seconds asked for 3 seconds ago is dropped, while a looping one
            // is played however late it is.
            const std::chrono::duration<double> late = now - waiting.askedAt;
            if (waiting.loop || late.count() < waiting.clip.Length())
                device_->Play(voice, waiting.clip, waiting.volume, waiting.loop);
        }
    }
    voices_.clear();
    prepared_.clear();
}

void LateAudioOutput::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    if (AudioOutput* device = Device()) return device->Play(voice, clip, volume, loop);
    // A null device means either still opening or none at all; only the first is worth keeping. A
    // second Play on the same voice replaces the first.
    if (!isSettled_) voices_.insert_or_assign(voice, Waiting{clip, volume, loop, Clock::now()});
}

void LateAudioOutput::Stop(int voice) {
    if (AudioOutput* device = Device()) return device->Stop(voice);
    voices_.erase(voice);
}

void LateAudioOutput::SetVolume(int voice, float volume) {
    if (AudioOutput* device = Device()) return device->SetVolume(voice, volume);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void LateAudioOutput::Prepare(const AudioClip& clip) {
    if (AudioOutput* device = Device()) return device->Prepare(clip);
    if (isSettled_) return;
    // Clips count as the same when their names match.
    const bool isKept = std::any_of(prepared_.begin(), prepared_.end(), [&](const AudioClip& c) { return c.name == clip.name; });
    if (!isKept) prepared_.push_back(clip);
}

bool LateAudioOutput::IsPrepared(const AudioClip& clip) const {
    if (AudioOutput* device = Device()) return device->IsPrepared(clip);
    // With no device this turns true once settled, so that a caller waiting for the clip does not
    // wait forever.
    return isSettled_;
}

void LateAudioOutput::SetPaused(bool isPaused) {
    if (AudioOutput* device = Device()) return device->SetPaused(isPaused);
    isPaused_ = isPaused;
}

}  // namespace plimble
