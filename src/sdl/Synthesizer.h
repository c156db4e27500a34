#pragma once
// Turns a sound clip's notes into samples for the sound device: 16-bit, one channel, at
// kSampleRate. Each note gets a short fade in and out so that nothing clicks where it starts
// or stops; the voices are added up and, where together they would pass the ceiling, the
// whole clip is turned down so no sample ever clips. Rendering is deterministic: noise comes
// from generators with fixed seeds, so the same clip always gives the same samples.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plimble {

struct AudioClip;

class Synthesizer {
public:
    static constexpr int kSampleRate = 22050;  // samples per second: plenty for these sounds
    static constexpr float kCeiling = 0.9f;    // of full scale: the loudest a mix may peak

    // SampleCount(clip.Length()) samples.
    [[nodiscard]] static std::vector<std::int16_t> Render(const AudioClip& clip);
    // The sample at `seconds` (rounded to the nearest): how many samples precede it.
    [[nodiscard]] static std::size_t SampleCount(double seconds);
};

}  // namespace plimble
