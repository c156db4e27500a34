#include "sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "sdl/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace plimble {

namespace {

constexpr int kMixChunkSamples = 1024;   // per mixing pass: about 46 ms at 22050 Hz
constexpr int kFirstChannels = 16;       // a scene rarely sounds more at once
constexpr int kMaxChannels = 64;         // past this the oldest play is cut off
constexpr int kStopFadeMilliseconds = 20;  // a stop fades this quickly instead of clicking

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// A prepared clip on its way: a copy of the clip (the caller's may go away), and its
// samples once done. Shared by the worker and the Sound waiting for it.
struct SdlAudioOutput::Render {
    enum class State { Queued, Rendering, Done };
    AudioClip clip;
    State state = State::Queued;
    std::vector<std::int16_t> samples;
};

struct SdlAudioOutput::Sound {
    std::vector<std::int16_t> samples;  // owned here: the chunk only points at them
    Mix_Chunk* chunk = nullptr;
    std::size_t bytes = 0;              // of the samples, known from the clip's length ahead
    std::uint64_t usedAt = 0;           // the use counter at its last play or preparation
    std::shared_ptr<Render> render;     // until its samples are taken

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
    }
};

void SdlAudioOutput::LogSilence(const std::string& problem) {
    LogLine("[sound] warning: " + problem + "; the game plays silently");
}

SdlAudioOutput::SdlAudioOutput(std::size_t keptBytes, RenderHook onRender)
    : keptBytes_(keptBytes), onRender_(std::move(onRender)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no sound device (") + SDL_GetError() + ")";
        return;
    }
    // No changes allowed: SDL converts for the device, so the mixer takes the samples the
    // Synthesizer makes just as they are.
    if (Mix_OpenAudioDevice(Synthesizer::kSampleRate, AUDIO_S16SYS, 1, kMixChunkSamples, nullptr, 0) != 0) {
        problem_ = std::string("the sound device did not open (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    hasDevice_ = true;
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
}

SdlAudioOutput::~SdlAudioOutput() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        workToDo_.notify_one();
        worker_.join();
    }
    if (!hasDevice_) return;
    Mix_HaltChannel(-1);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    if (!hasDevice_) return;
    Sound* sound = SoundOf(clip);
    if (!sound) return;
    const int channel = ChannelFor(voice);
    channels_[static_cast<std::size_t>(channel)] = {voice, ++uses_};
    sound->usedAt = uses_;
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
        channels_[c].voice = 0;
    }
}

void SdlAudioOutput::Prepare(const AudioClip& clip) {
    if (!hasDevice_) return;
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) {
        it->second->usedAt = ++uses_;
        return;
    }
    const std::size_t bytes = Synthesizer::SampleCount(clip.Length()) * sizeof(std::int16_t);
    if (bytes == 0) return;  // nothing to play, nothing to get ready
    auto sound = std::make_unique<Sound>();
    sound->bytes = bytes;
    sound->usedAt = ++uses_;
    sound->render = std::make_shared<Render>();
    sound->render->clip = clip;
    if (!worker_.joinable() && !hasNoWorker_) {
        try {
            worker_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            hasNoWorker_ = true;  // a build without threads: each clip is rendered as it is prepared
        }
    }
    if (hasNoWorker_) {
        sound->render->samples = RenderNow(clip);
        sound->render->state = Render::State::Done;
    } else {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(sound->render);
        }
        workToDo_.notify_one();
    }
    const Sound& kept = *sound;
    soundBytes_ += bytes;
    sounds_[clip.name] = std::move(sound);
    Trim(kept);
}

bool SdlAudioOutput::IsPrepared(const AudioClip& clip) const {
    if (!hasDevice_) return true;
    auto it = sounds_.find(clip.name);
    if (it == sounds_.end()) return Synthesizer::SampleCount(clip.Length()) == 0;
    const Sound& sound = *it->second;
    if (!sound.render) return true;
    std::lock_guard lock(mutex_);
    return sound.render->state == Render::State::Done;
}

void SdlAudioOutput::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workToDo_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (closing_) return;
        std::shared_ptr<Render> render = std::move(queue_.front());
        queue_.pop_front();
        render->state = Render::State::Rendering;
        lock.unlock();
        std::vector<std::int16_t> samples = RenderNow(render->clip);
        lock.lock();
        render->samples = std::move(samples);
        render->state = Render::State::Done;
        renderDone_.notify_all();
    }
}

std::vector<std::int16_t> SdlAudioOutput::TakeRender(Render& render) {
    std::unique_lock lock(mutex_);
    if (render.state == Render::State::Queued) {
        std::erase_if(queue_, [&](const auto& queued) { return queued.get() == &render; });
        render.state = Render::State::Rendering;
        lock.unlock();
        return RenderNow(render.clip);
    }
    renderDone_.wait(lock, [&] { return render.state == Render::State::Done; });
    return std::move(render.samples);
}

std::vector<std::int16_t> SdlAudioOutput::RenderNow(const AudioClip& clip) const {
    if (onRender_) onRender_(clip);
    return Synthesizer::Render(clip);
}

bool SdlAudioOutput::Load(Sound& sound, std::vector<std::int16_t> samples, const std::string& name) {
    sound.samples = std::move(samples);
    sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                    static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
    if (sound.chunk) return true;
    LogLine("[sound] warning: " + name + " could not be loaded (" + Mix_GetError() + ")");
    return false;
}

SdlAudioOutput::Sound* SdlAudioOutput::SoundOf(const AudioClip& clip) {
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) {
        Sound& sound = *it->second;
        if (!sound.render) return &sound;
        std::vector<std::int16_t> samples = TakeRender(*sound.render);
        sound.render.reset();
        if (Load(sound, std::move(samples), clip.name)) return &sound;
        soundBytes_ -= sound.bytes;
        sounds_.erase(it);
        return nullptr;
    }
    std::vector<std::int16_t> samples = RenderNow(clip);
    if (samples.empty()) return nullptr;  // a clip of no length has nothing to play
    auto sound = std::make_unique<Sound>();
    sound->bytes = samples.size() * sizeof(std::int16_t);
    if (!Load(*sound, std::move(samples), clip.name)) return nullptr;
    Sound* kept = sound.get();
    soundBytes_ += kept->bytes;
    sounds_[clip.name] = std::move(sound);
    Trim(*kept);
    return kept;
}

int SdlAudioOutput::ChannelFor(int voice) {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice == voice) return static_cast<int>(c);
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    if (channels_.size() < kMaxChannels) {
        const std::size_t added = channels_.size();
        channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(added * 2))));
        if (channels_.size() > added) return static_cast<int>(added);
    }
    auto oldest = std::min_element(channels_.begin(), channels_.end(),
                                   [](const Channel& a, const Channel& b) { return a.startedAt < b.startedAt; });
    return static_cast<int>(oldest - channels_.begin());
}

bool SdlAudioOutput::IsSounding(const Sound& sound) const {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (Mix_Playing(static_cast<int>(c)) && Mix_GetChunk(static_cast<int>(c)) == sound.chunk) return true;
    return false;
}

bool SdlAudioOutput::IsRendering(const Sound& sound) const {
    if (!sound.render) return false;
    std::lock_guard lock(mutex_);
    return sound.render->state != Render::State::Done;
}

void SdlAudioOutput::Trim(const Sound& keep) {
    while (soundBytes_ > keptBytes_) {
        auto oldest = sounds_.end();
        for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
            const Sound& s = *it->second;
            if (&s == &keep || IsSounding(s) || IsRendering(s)) continue;
            if (oldest == sounds_.end() || s.usedAt < oldest->second->usedAt) oldest = it;
        }
        if (oldest == sounds_.end()) return;  // everything left is sounding or on its way
        soundBytes_ -= oldest->second->bytes;
        sounds_.erase(oldest);
    }
}

void SdlAudioOutput::SetPaused(bool isPaused) {
    if (!hasDevice_) return;
    // A paused channel still counts as playing, so no voice is handed out again meanwhile.
    if (isPaused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace plimble
