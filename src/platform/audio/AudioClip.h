#pragma once
// A sound, written as notes for the game's own synthesiser: audio/<name>.json.
//
// A tune: voices played together, each a list of [pitch, beats] notes.
//   { "tempo": 120,                              // beats per minute
//     "voices": [
//       { "wave": "square", "volume": 0.4,       // volume 0..1, default 1
//         "notes": [["C4", 1], ["E4", 0.5], ["-", 0.5], ["G#4", 2]] },   // "-" is a rest
//       { "wave": "triangle", "repeat": 2, "decay": 0.3, "vibrato": [5, 0.2],
//         "notes": [["C3", 1], ["E3+G3", 1], ["G2", 1, "C3"]] } ] }
// A voice may also say
//   "repeat": 2         its notes play this many times in a row (verses), default 1;
//   "decay": 0.3        seconds in which each note fades to half its loudness (a pluck, a
//                       bell); without it a note holds its loudness to the end;
//   "vibrato": [5, 0.2] the pitch wobbles 5 times a second by up to 0.2 semitones.
// "E3+G3" is a chord (its notes start and end together); ["G2", 1, "C3"] slides from G2 to
// C3 over its beat.
//
// An effect: one tone of `length` seconds whose pitch slides from `from` to `to` Hz.
//   { "length": 0.25, "wave": "sine", "from": 880, "to": 220, "volume": 0.8 }  // "to": default `from`
// It may say "decay" and "vibrato" as a voice does.
//
// Waves: sine, square, triangle, sawtooth, noise (for noise the pitch is how often it
// changes). A pitch is a letter A-G, an optional # or b, and an octave 0-8; "A4" is 440 Hz.
// The length follows from the file alone (a tune lasts as long as its longest voice, rests
// and repeats included), so game timing that waits for a sound never depends on rendering it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimble {

class Assets;

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

struct AudioNote {
    float start = 0;     // seconds from the clip's start
    float duration = 0;  // seconds
    float fromHz = 0;    // pitch at the note's start
    float toHz = 0;      // pitch at its end (the same for a steady note)
};

struct AudioVoice {
    Waveform wave = Waveform::Sine;
    float volume = 1;              // 0..1
    float decay = 0;               // seconds to half loudness within a note; 0: no fading
    float vibratoHz = 0;           // wobbles of the pitch per second; 0: none
    float vibratoSemitones = 0;    // how far the pitch wobbles each way
    std::vector<AudioNote> notes;  // by start time (a chord's notes share one); rests leave gaps
};

struct AudioClip {
    static constexpr const char* kKind = "sound clip";

    std::string name;
    std::vector<AudioVoice> voices;
    float length = 0;  // seconds

    [[nodiscard]] float Length() const { return length; }

    // Hz of a pitch name ("A4" is 440, "C#5", "Bb3"); nothing when it is not one.
    [[nodiscard]] static std::optional<float> PitchHz(std::string_view pitch);

    // Reads audio/<name>.json; throws AssetError naming the file and the item.
    static std::shared_ptr<const AudioClip> Load(Assets& assets, const std::string& name);
};

}  // namespace plimble
