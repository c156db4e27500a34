#pragma once
// The instruments a song's voices may name: each a General MIDI instrument for the sampled
// synthesiser (a program, or a drum on the percussion channel) and the oscillator wave that
// stands in for it where there is no SoundFont (the browser), so a song arranged for
// instruments still changes colour verse by verse on the game's own oscillators.

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace plimble {

struct Instrument {
    std::string_view name;
    int program = -1;   // General MIDI program, 0-127; -1 for a drum
    int drumKey = -1;   // the General MIDI drum it strikes; -1 for a pitched instrument
    Waveform wave = Waveform::Sine;
    float decay = 0;    // seconds to half loudness on the oscillators; 0: notes hold
};

// The instrument of that name; nothing when there is none.
[[nodiscard]] std::optional<Instrument> FindInstrument(std::string_view name);
// The names, for a message: "piano, flute, ...".
[[nodiscard]] std::string InstrumentNames();

}  // namespace plimble
