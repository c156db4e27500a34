#include "desktop/SoundFontRenderer.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "sdl/Synthesizer.h"

namespace plimble {

namespace {

constexpr int kChannels = 16;
constexpr int kDrumChannel = 9;          // General MIDI's percussion channel
constexpr double kEndFadeSeconds = 0.03; // the last chord's ring is cut at the clip's end without a click

int KeyOf(float hz) {
    return std::clamp(static_cast<int>(std::lround(69 + 12 * std::log2(static_cast<double>(hz) / 440.0))), 0, 127);
}

// A voice's volume as a key's velocity: the voices' usual 0.2 to 0.4 land in the loud half.
int VelocityOf(float volume) { return std::clamp(static_cast<int>(std::lround(30 + 250 * volume)), 1, 127); }

struct Event {
    std::int64_t frame;
    bool isOn;
    int channel;
    int key;
    int velocity;
    // Offs first at the same frame, so a repeated key strikes again.
    bool operator<(const Event& o) const { return std::tie(frame, isOn, channel, key) < std::tie(o.frame, o.isOn, o.channel, o.key); }
};

constexpr std::int64_t kPieceFrames = 4096;
// FluidSynth at its own gain peaks at 0.12 to 0.17 of full scale on the nine songs (TimGM6mb):
// this brings them near the oscillators' level, about 0.45.
constexpr double kGain = 3;

std::int16_t ToSample(double value) {
    constexpr double kCeiling = Synthesizer::kCeiling * 32767.0;
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -kCeiling, kCeiling)));
}

std::int64_t FrameAt(float seconds) { return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * SoundFontRenderer::kRate)); }

}  // namespace

// The library's functions, looked up once.
struct SoundFontRenderer::Library {
    void* library = nullptr;
#define PLIMBLE_FLUID(name) decltype(&::name) name = nullptr
    PLIMBLE_FLUID(new_fluid_settings);
    PLIMBLE_FLUID(delete_fluid_settings);
    PLIMBLE_FLUID(fluid_settings_setnum);
    PLIMBLE_FLUID(fluid_settings_setint);
    PLIMBLE_FLUID(new_fluid_synth);
    PLIMBLE_FLUID(delete_fluid_synth);
    PLIMBLE_FLUID(fluid_synth_sfload);
    PLIMBLE_FLUID(fluid_synth_program_change);
    PLIMBLE_FLUID(fluid_synth_noteon);
    PLIMBLE_FLUID(fluid_synth_noteoff);
    PLIMBLE_FLUID(fluid_synth_write_float);
    PLIMBLE_FLUID(fluid_set_log_function);
#undef PLIMBLE_FLUID
    // The library stays loaded: what it links may keep threads and handlers of its own.

    // Empty when every function was found; else what is missing.
    std::string Open() {
        library = dlopen("libfluidsynth.so.3", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return dlerror();
        std::string missing;
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function) missing = name;
        };
        find(new_fluid_settings, "new_fluid_settings");
        find(delete_fluid_settings, "delete_fluid_settings");
        find(fluid_settings_setnum, "fluid_settings_setnum");
        find(fluid_settings_setint, "fluid_settings_setint");
        find(new_fluid_synth, "new_fluid_synth");
        find(delete_fluid_synth, "delete_fluid_synth");
        find(fluid_synth_sfload, "fluid_synth_sfload");
        find(fluid_synth_program_change, "fluid_synth_program_change");
        find(fluid_synth_noteon, "fluid_synth_noteon");
        find(fluid_synth_noteoff, "fluid_synth_noteoff");
        find(fluid_synth_write_float, "fluid_synth_write_float");
        find(fluid_set_log_function, "fluid_set_log_function");
        return missing.empty() ? std::string() : "no " + missing;
    }
};

SoundFontRenderer::SoundFontRenderer(std::string soundFont)
    : soundFont_(std::move(soundFont)), hasSoundFont_([this] {
          std::error_code ec;
          return std::filesystem::is_regular_file(soundFont_, ec);
      }()) {}

SoundFontRenderer::~SoundFontRenderer() = default;

bool SoundFontRenderer::Takes(const AudioClip& clip) const { return hasSoundFont_ && clip.HasInstruments(); }

const SoundFontRenderer::Library* SoundFontRenderer::Opened() {
    if (isTried_) return library_.get();
    isTried_ = true;
    auto library = std::make_unique<Library>();
    if (std::string problem = library->Open(); !problem.empty()) {
        LogLine("[sound] warning: the songs play on the oscillators: FluidSynth did not load (" + problem + ")");
        return nullptr;
    }
    // Its own messages would go to the console; a failure is reported here once instead.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) library->fluid_set_log_function(level, nullptr, nullptr);
    library_ = std::move(library);
    return library_.get();
}

// A synthesiser with the SoundFont loaded, made for one render: one kept from render to render
// would open the next with what the last left in its reverb and its half-written block.
class SoundFontRenderer::Synth {
public:
    Synth(const Library& library, const std::string& soundFont) : library_(library) {
        settings_ = library.new_fluid_settings();
        if (!settings_) return;
        library.fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
        library.fluid_settings_setint(settings_, "synth.chorus.active", 0);
        library.fluid_settings_setint(settings_, "synth.reverb.active", 1);
        synth_ = library.new_fluid_synth(settings_);
        if (synth_ && library.fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
            library.delete_fluid_synth(synth_);
            synth_ = nullptr;
        }
    }
    ~Synth() {
        if (synth_) library_.delete_fluid_synth(synth_);
        if (settings_) library_.delete_fluid_settings(settings_);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    [[nodiscard]] fluid_synth_t* Get() const { return synth_; }

private:
    const Library& library_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

MixerSound SoundFontRenderer::Render(const AudioClip& clip) {
    std::lock_guard lock(mutex_);
    const Library* s = Opened();
    std::optional<Synth> made;
    if (s) made.emplace(*s, soundFont_);
    if (!s || !made->Get()) {
        if (s && !isSoundFontReported_) {
            LogLine("[sound] warning: the songs play on the oscillators: the SoundFont " + soundFont_ + " did not load");
            isSoundFontReported_ = true;
        }
        return {Synthesizer::Render(clip), Synthesizer::kSampleRate, 1};
    }
    fluid_synth_t* synth = made->Get();

    std::map<int, int> channelOf;  // program to channel
    std::vector<Event> events;
    for (const AudioVoice& voice : clip.voices) {
        int channel = kDrumChannel;
        if (voice.drumKey < 0) {
            auto [it, isNew] = channelOf.try_emplace(voice.program < 0 ? 0 : voice.program, 0);
            if (isNew) {
                const int n = static_cast<int>(channelOf.size()) - 1;
                it->second = (n >= kDrumChannel ? n + 1 : n) % kChannels;
                s->fluid_synth_program_change(synth, it->second, it->first);
            }
            channel = it->second;
        }
        const int velocity = VelocityOf(voice.volume);
        for (const AudioNote& note : voice.notes) {
            const int key = voice.drumKey >= 0 ? voice.drumKey : KeyOf(note.fromHz);
            events.push_back({FrameAt(note.start), true, channel, key, velocity});
            events.push_back({FrameAt(note.start + note.duration), false, channel, key, 0});
        }
    }
    std::sort(events.begin(), events.end());

    const std::int64_t frames = FrameAt(clip.Length());
    const auto fade = static_cast<std::int64_t>(kEndFadeSeconds * kRate);
    MixerSound sound;
    sound.rate = kRate;
    sound.channels = 1;
    sound.samples.resize(static_cast<std::size_t>(frames));
    // Rendered a piece at a time straight into the samples: no second copy of a whole song.
    std::vector<float> left(kPieceFrames), right(kPieceFrames);
    const auto write = [&](std::int64_t at, int count) {
        s->fluid_synth_write_float(synth, count, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < count; ++i) {
            const double tail = std::min(1.0, static_cast<double>(frames - at - i) / static_cast<double>(fade));
            const double scale = kGain * 32767.0 * tail;
            const auto f = static_cast<std::size_t>(at + i);
            const auto k = static_cast<std::size_t>(i);
            sound.samples[f] = ToSample((left[k] + right[k]) / 2 * scale);
        }
    };
    std::int64_t at = 0;
    std::size_t next = 0;
    while (at < frames) {
        while (next < events.size() && events[next].frame <= at) {
            const Event& e = events[next++];
            if (e.isOn) s->fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
            else s->fluid_synth_noteoff(synth, e.channel, e.key);
        }
        const std::int64_t until = next < events.size() ? std::min(frames, events[next].frame) : frames;
        for (; at < until; at += kPieceFrames) write(at, static_cast<int>(std::min<std::int64_t>(kPieceFrames, until - at)));
        at = until;
    }
    return sound;
}

}  // namespace plimble
