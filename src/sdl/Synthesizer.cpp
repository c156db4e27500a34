#include "sdl/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace plimble {

namespace {

constexpr double kAttackSeconds = 0.004;   // fade in: short enough to keep a pluck crisp
constexpr double kReleaseSeconds = 0.025;  // fade out: long enough that a cut-off wave does not click
constexpr double kMaxAttackShare = 0.25;   // of a short note's samples
constexpr double kMaxReleaseShare = 0.5;
constexpr double kVoiceLevel = 0.6;        // of full scale: a voice at volume 1 peaks here
constexpr double kFullScale = 32767;
constexpr std::uint32_t kNoiseSeed = 0x9E3779B9u;  // any odd constant; the same every run
constexpr std::size_t kSineSteps = 4096;   // table entries per period: errors far below 16 bits
constexpr std::size_t kVibratoSamples = 16;  // how often a vibrato retunes: 0.7 ms, smooth to the ear

// How loud each wave is drawn at full volume, so that the harmonic-rich waves, which
// sound louder at the same peak, come out about as loud as a sine.
double WaveLevel(Waveform wave) {
    switch (wave) {
        case Waveform::Sine: return 1.0;
        case Waveform::Triangle: return 1.0;
        case Waveform::Square: return 0.5;
        case Waveform::Sawtooth: return 0.7;
        case Waveform::Noise: return 0.5;
    }
    return 1.0;
}

// A small generator of its own (xorshift) so that noise is the same on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {  // in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Smooths the jump of a square or sawtooth wave over the samples either side of it, so high
// notes do not fold back into the hearing range as a rough, out-of-tune buzz. `phase` is the
// distance past the jump in periods, `step` the periods per sample.
double SmoothedJump(double phase, double step) {
    if (phase < step) {
        double x = phase / step;
        return x + x - x * x - 1;
    }
    if (phase > 1 - step) {
        double x = (phase - 1) / step;
        return x * x + x + x + 1;
    }
    return 0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

// A sine from a table: songs hold thousands of sine notes, and the table is several times
// faster than std::sin, which keeps the render at a clip's first play short.
double Sine(double phase) {
    static const std::vector<double> table = [] {
        std::vector<double> t(kSineSteps + 1);
        for (std::size_t i = 0; i <= kSineSteps; ++i)
            t[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / kSineSteps);
        return t;
    }();
    const double at = phase * kSineSteps;
    const auto i = std::min(static_cast<std::size_t>(at), kSineSteps - 1);
    return table[i] + (table[i + 1] - table[i]) * (at - static_cast<double>(i));
}

// One period of each wave, from 0 rising, at `phase` in [0, 1).
double WaveAt(Waveform wave, double phase, double step) {
    switch (wave) {
        case Waveform::Sine: return Sine(phase);
        case Waveform::Triangle: return 1 - 4 * std::abs(Wrap(phase + 0.25) - 0.5);
        case Waveform::Square: {
            double upper = phase < 0.5 ? 1 : -1;
            return upper + SmoothedJump(phase, step) - SmoothedJump(Wrap(phase + 0.5), step);
        }
        case Waveform::Sawtooth: {
            double ramp = Wrap(phase + 0.5);
            return 2 * ramp - 1 - SmoothedJump(ramp, step);
        }
        case Waveform::Noise: return 0;  // drawn from the generator by the caller
    }
    return 0;
}

// Adds one note of `voice` at `gain` to `mix`.
void AddNote(const AudioVoice& voice, const AudioNote& note, double gain, Noise& noise, std::vector<float>& mix) {
    const std::size_t first = Synthesizer::SampleCount(note.start);
    const std::size_t end = std::min(Synthesizer::SampleCount(static_cast<double>(note.start) + note.duration), mix.size());
    if (first >= end || note.fromHz <= 0 || note.toHz <= 0) return;
    const std::size_t count = end - first;
    const double rate = Synthesizer::kSampleRate;
    const double attack = std::max(1.0, std::min(kAttackSeconds * rate, kMaxAttackShare * static_cast<double>(count)));
    const double release = std::max(1.0, std::min(kReleaseSeconds * rate, kMaxReleaseShare * static_cast<double>(count)));
    // A slide moves by equal musical steps (a constant ratio per sample), as a voice glides.
    const double slide = std::pow(static_cast<double>(note.toHz) / note.fromHz, 1.0 / static_cast<double>(count));
    const double fade = voice.decay > 0 ? std::exp2(-1.0 / (voice.decay * rate)) : 1.0;
    const double perSample = 1 / rate, perAttack = 1 / attack, perRelease = 1 / release;  // multiplying is quicker
    double hz = note.fromHz;
    double loudness = gain;
    double phase = 0;
    double noiseValue = noise.Next();
    double vibrato = 1;  // the pitch's factor now
    for (std::size_t i = 0; i < count; ++i) {
        if (voice.vibratoHz > 0 && i % kVibratoSamples == 0) {
            double wobble = Sine(Wrap(voice.vibratoHz * static_cast<double>(i) / rate));
            vibrato = std::exp2(voice.vibratoSemitones / 12.0 * wobble);
        }
        const double step = std::min(hz * vibrato * perSample, 0.5);
        const double value = voice.wave == Waveform::Noise ? noiseValue : WaveAt(voice.wave, phase, step);
        const double edge = std::min({1.0, static_cast<double>(i) * perAttack, static_cast<double>(count - 1 - i) * perRelease});
        mix[first + i] += static_cast<float>(loudness * edge * value);
        phase += step;
        if (phase >= 1) {
            phase -= 1;
            noiseValue = noise.Next();
        }
        hz *= slide;
        loudness *= fade;
    }
}

}  // namespace

std::size_t Synthesizer::SampleCount(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

std::vector<std::int16_t> Synthesizer::Render(const AudioClip& clip) {
    // Floats hold the mix far finer than the 16-bit samples made of it, in half the memory of
    // doubles: a song of two minutes is some 20 MB of doubles while it renders.
    std::vector<float> mix(SampleCount(clip.Length()), 0.0f);
    for (std::size_t v = 0; v < clip.voices.size(); ++v) {
        const AudioVoice& voice = clip.voices[v];
        Noise noise(kNoiseSeed + static_cast<std::uint32_t>(v) * 2);
        const double gain = voice.volume * kVoiceLevel * WaveLevel(voice.wave);
        for (const AudioNote& note : voice.notes) AddNote(voice, note, gain, noise, mix);
    }
    double peak = 0;
    for (float s : mix) peak = std::max(peak, static_cast<double>(std::abs(s)));
    const double scale = kFullScale * (peak > kCeiling ? kCeiling / peak : 1.0);
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
    return samples;
}

}  // namespace plimble
