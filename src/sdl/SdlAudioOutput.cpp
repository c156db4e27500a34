/*
 * Renders clips to samples, keeps them by name and plays them on mixer channels. Prepare queues a
 * Render for the worker, Play collects it through SoundOf or renders on the spot, and the callback
 * mixes on SDL's audio thread. Two locks divide the work: Lock keeps the callback off the mixer,
 * while mutex_ guards the queue and the state of each queued Render. The kept sounds, their byte
 * count and the use counter have no lock of their own, so the public calls must not overlap one
 * another.
 */
#include "sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "sdl/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace plimble {

namespace {

constexpr int kMixChunkFrames = 1024;    // per mixing pass: about 23 ms at 44100 Hz
constexpr int kFirstChannels = 16;       // a scene rarely sounds more at once
constexpr int kMaxChannels = 64;         // past this the oldest play is cut off
constexpr float kStopFadeSeconds = 0.02f;  // a stop fades this quickly instead of clicking

}  // namespace

// A prepared clip on its way: a copy of the clip (the caller's may go away), and its
// samples once done. Shared by the worker and the Sound waiting for it.
struct SdlAudioOutput::Render {
    // Queued while it sits in queue_, Rendering once the worker or TakeRender has claimed it, Done
    // when the samples can be taken. One that TakeRender claims stays at Rendering, since its
    // samples are returned directly and SoundOf then drops it.
    enum class State { Queued, Rendering, Done };
    AudioClip clip;
    State state = State::Queued;
    MixerSound samples;
};

// A kept sound has either `render` or `mixed` set: Prepare sets the first, and SoundOf swaps it
// for the second at the first play.
struct SdlAudioOutput::Sound {
    std::shared_ptr<const MixerSound> mixed;  // shared with the mixer's channels playing it
    std::size_t bytes = 0;              // of the samples, known from the clip's length ahead
    std::uint64_t usedAt = 0;           // the use counter at its last play or preparation
    std::shared_ptr<Render> render;     // until its samples are taken
};

// Offline there is no callback thread to hold off, so with device 0 it does nothing.
class SdlAudioOutput::Lock {
public:
    explicit Lock(const SdlAudioOutput& output) : device_(output.device_) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~Lock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

void SdlAudioOutput::LogSilence(const std::string& problem) {
    LogLine("[sound] warning: " + problem + "; the game plays silently");
}

SdlAudioOutput::SdlAudioOutput(std::size_t keptBytes, RenderHook onRender, std::shared_ptr<ClipRenderer> instruments)
    : keptBytes_(keptBytes), onRender_(std::move(onRender)), instruments_(std::move(instruments)), mixer_(kFirstChannels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no sound device (") + SDL_GetError() + ")";
        return;
    }
    // No changes allowed: SDL converts for the device, so the mixer's format is the device's.
    SDL_AudioSpec wanted{};
    wanted.freq = SoundMixer::kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = SoundMixer::kChannels;
    wanted.samples = kMixChunkFrames;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        problem_ = std::string("the sound device did not open (") + SDL_GetError() + ")";
        // Balances the init above. The destructor returns early when device_ is 0, so the
        // subsystem is not quit a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_.resize(static_cast<std::size_t>(mixer_.ChannelCount()));
    // SDL opens a device paused; without this call the callback would not run.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::SdlAudioOutput(Offline_, std::size_t keptBytes, std::shared_ptr<ClipRenderer> instruments)
    : keptBytes_(keptBytes), instruments_(std::move(instruments)), isOffline_(true), mixer_(kFirstChannels) {
    channels_.resize(static_cast<std::size_t>(mixer_.ChannelCount()));
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Offline(std::shared_ptr<ClipRenderer> instruments, std::size_t keptBytes) {
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(Offline_{}, keptBytes, std::move(instruments)));
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    // SDL counts in bytes, the mixer in frames of one 16-bit sample per channel: with two
    // channels, 4096 bytes would be 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * SoundMixer::kChannels);
    output.mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudioOutput::MixInto(std::int16_t* out, std::size_t frames) {
    // With a device the callback does the mixing, and mixing here too would take frames away from
    // it.
    if (isOffline_) mixer_.Mix(out, frames);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (worker_.joinable()) {
        {
            // Set under the mutex, so the worker cannot miss it between checking its condition and
            // going to sleep.
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        workToDo_.notify_one();
        worker_.join();
    }
    if (device_ == 0) return;
    // Closing ends the callback, which must happen while mixer_ still exists.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    if (!IsActive()) return;
    // Fetched before the lock is taken: this may render or wait for a whole clip, and the callback
    // would be held up all that time.
    Sound* sound = SoundOf(clip);
    if (!sound) return;
    Lock lock(*this);
    const int channel = ChannelFor(voice);
    // One counter stamps both channels and sounds, so a larger number means a later use in either.
    channels_[static_cast<std::size_t>(channel)] = {voice, ++uses_};
    sound->usedAt = uses_;
    mixer_.Play(channel, sound->mixed, volume, loop);
}

void SdlAudioOutput::SetVolume(int voice, float volume) {
    if (!IsActive()) return;
    Lock lock(*this);
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice == voice) mixer_.SetVolume(static_cast<int>(c), volume);
}

void SdlAudioOutput::Stop(int voice) {
    if (!IsActive()) return;
    Lock lock(*this);
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].voice != voice) continue;
        mixer_.FadeOut(static_cast<int>(c), kStopFadeSeconds);
        // Forgetting the voice keeps a later SetVolume from reaching the fading channel, and a new
        // Play of that voice no longer claims this channel as its own.
        channels_[c].voice = 0;
    }
}

void SdlAudioOutput::Prepare(const AudioClip& clip) {
    if (!IsActive()) return;
    // Clips are matched by name alone, so a second Prepare only renews the use stamp, whether the
    // first render is finished or still queued.
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) {
        it->second->usedAt = ++uses_;
        return;
    }
    const std::size_t bytes = BytesOf(clip);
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
        // No other thread knows this Render, so mutex_ is not needed. The samples wait in it until
        // SoundOf takes them, just as the worker's do.
        sound->render->samples = RenderNow(clip);
        sound->render->state = Render::State::Done;
    } else {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(sound->render);
        }
        workToDo_.notify_one();
    }
    // Moving the unique_ptr leaves the Sound where it is, so this reference still holds after the
    // move. Trim needs it, as a clip rendered on the spot is already Done and could otherwise be
    // dropped at once.
    const Sound& kept = *sound;
    soundBytes_ += bytes;
    sounds_[clip.name] = std::move(sound);
    Trim(kept);
}

bool SdlAudioOutput::IsPrepared(const AudioClip& clip) const {
    if (!IsActive() || isOffline_) return true;
    auto it = sounds_.find(clip.name);
    // Prepare keeps no entry for a clip without samples, so it has to count as ready here, or a
    // caller waiting for it would wait forever.
    if (it == sounds_.end()) return BytesOf(clip) == 0;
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
        // Rendered with the mutex released, so Prepare and IsPrepared need not wait for a whole
        // clip. The Render's clip must therefore stay unchanged once queued.
        MixerSound samples = RenderNow(render->clip);
        lock.lock();
        render->samples = std::move(samples);
        render->state = Render::State::Done;
        renderDone_.notify_all();
    }
}

// Works once per Render, because the samples are moved out; SoundOf drops the Render right
// afterwards.
MixerSound SdlAudioOutput::TakeRender(Render& render) {
    std::unique_lock lock(mutex_);
    if (render.state == Render::State::Queued) {
        // Taken off the queue under the same lock that showed it as Queued, so the worker cannot
        // start on it as well.
        std::erase_if(queue_, [&](const auto& queued) { return queued.get() == &render; });
        render.state = Render::State::Rendering;
        lock.unlock();
        return RenderNow(render.clip);
    }
    renderDone_.wait(lock, [&] { return render.state == Render::State::Done; });
    return std::move(render.samples);
}

// May run on the worker for one clip and on the calling thread for another at the same moment, so
// the hook and the instruments must cope with two calls at once.
MixerSound SdlAudioOutput::RenderNow(const AudioClip& clip) const {
    if (onRender_) onRender_(clip);
    if (instruments_ && instruments_->Takes(clip)) return instruments_->Render(clip);
    return {Synthesizer::Render(clip), Synthesizer::kSampleRate, 1};
}

// Follows the same choice of renderer as RenderNow. Two seconds from instruments with two channels
// at 44100 Hz make 88200 frames, or 352800 bytes. Prepare charges this figure to the budget, and
// Trim later takes the same figure off.
std::size_t SdlAudioOutput::BytesOf(const AudioClip& clip) const {
    if (instruments_ && instruments_->Takes(clip))
        return static_cast<std::size_t>(std::llround(static_cast<double>(clip.Length()) * instruments_->Rate())) *
               static_cast<std::size_t>(instruments_->Channels()) * sizeof(std::int16_t);
    return Synthesizer::SampleCount(clip.Length()) * sizeof(std::int16_t);
}

SdlAudioOutput::Sound* SdlAudioOutput::SoundOf(const AudioClip& clip) {
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) {
        Sound& sound = *it->second;
        if (!sound.render) return &sound;
        sound.mixed = std::make_shared<const MixerSound>(TakeRender(*sound.render));
        sound.render.reset();
        return &sound;
    }
    MixerSound samples = RenderNow(clip);
    if (samples.samples.empty()) return nullptr;  // a clip of no length has nothing to play
    auto sound = std::make_unique<Sound>();
    sound->bytes = samples.samples.size() * sizeof(std::int16_t);
    sound->mixed = std::make_shared<const MixerSound>(std::move(samples));
    Sound* kept = sound.get();
    soundBytes_ += kept->bytes;
    sounds_[clip.name] = std::move(sound);
    Trim(*kept);
    return kept;
}

// The caller holds Lock. The voice's own channel comes first, even a quiet one, so that a voice
// does not end up on two channels.
int SdlAudioOutput::ChannelFor(int voice) {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice == voice) return static_cast<int>(c);
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (!mixer_.IsPlaying(static_cast<int>(c))) return static_cast<int>(c);
    // Doubling leads from 16 to 32 to 64 and stops there. With all 16 busy, the new channels start
    // at index 16, which is the one returned.
    if (channels_.size() < kMaxChannels) {
        const std::size_t added = channels_.size();
        mixer_.SetChannelCount(static_cast<int>(added * 2));
        channels_.resize(static_cast<std::size_t>(mixer_.ChannelCount()));
        return static_cast<int>(added);
    }
    auto oldest = std::min_element(channels_.begin(), channels_.end(),
                                   [](const Channel& a, const Channel& b) { return a.startedAt < b.startedAt; });
    return static_cast<int>(oldest - channels_.begin());
}

// Compares sample pointers, not names. It takes Lock itself, and Trim reaches it before Play has
// taken its own.
bool SdlAudioOutput::IsSounding(const Sound& sound) const {
    if (!sound.mixed) return false;
    Lock lock(*this);
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (mixer_.SoundOn(static_cast<int>(c)) == sound.mixed.get()) return true;
    return false;
}

int SdlAudioOutput::PlayingChannels() const {
    Lock lock(*this);
    int playing = 0;
    for (int c = 0; c < mixer_.ChannelCount(); ++c) playing += mixer_.IsPlaying(c) ? 1 : 0;
    return playing;
}

bool SdlAudioOutput::IsRendering(const Sound& sound) const {
    if (!sound.render) return false;
    std::lock_guard lock(mutex_);
    return sound.render->state != Render::State::Done;
}

// With a budget of 16 MB and four clips of 5 MB, one goes and 15 MB stay. The total can remain
// over budget when the clips left may not be dropped.
void SdlAudioOutput::Trim(const Sound& keep) {
    while (soundBytes_ > keptBytes_) {
        auto oldest = sounds_.end();
        for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
            const Sound& s = *it->second;
            // Erasing a sounding clip would free nothing, since its channel shares the samples,
            // and playing it again would render a second copy.
            if (&s == &keep || IsSounding(s) || IsRendering(s)) continue;
            if (oldest == sounds_.end() || s.usedAt < oldest->second->usedAt) oldest = it;
        }
        if (oldest == sounds_.end()) return;  // everything left is sounding or on its way
        soundBytes_ -= oldest->second->bytes;
        sounds_.erase(oldest);
    }
}

void SdlAudioOutput::SetPaused(bool isPaused) {
    if (!IsActive()) return;
    // A paused channel still counts as playing, so no voice is handed out again meanwhile.
    Lock lock(*this);
    mixer_.SetPaused(isPaused);
}

}  // namespace plimble
