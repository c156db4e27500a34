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
//   "instrument": "flute" the sampled instrument that plays it where there is a SoundFont (see
//                       Instruments.h); the oscillators play its wave either way;
//   "from": 2           with an arrangement: the sung verse it joins in (default 1).
// "E3+G3" is a chord (its notes start and end together); ["G2", 1, "C3"] slides from G2 to
// C3 over its beat.
//
// A song may be arranged around its verses (every voice then plays one verse, repeated):
//   "arrangement": {
//     "handOver": 127.71,               // seconds: the story hands over here, on the last chord
//     "intro": 8, "introLead": "music box",  // the verse's last 8 beats lead in, on that instrument
//     "leads": ["flute", "vibraphone"], // the instrument carrying the tune, verse by verse in turn
//     "lift": 2,                        // semitones the last verse goes up (0: none)
//     "ending": { "chord": "C3+G3+C4+E4+G4", "instrument": "strings" } }
// Voice 1 is the tune. The song keeps its length (the verses at "tempo"): the intro and the
// verses are played a little quicker so that the verses end on the hand-over, where the
// ending's chord sounds until the song's end.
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
    int program = -1;              // General MIDI program of its sampled instrument; -1: none
    int drumKey = -1;              // a drum on the percussion channel: the key it strikes; -1: none
};

// A note of the tune in a sung verse of an arranged song: where its words are sung.
struct SungNote {
    float start = 0;     // seconds from the clip's start
    float duration = 0;
    int verse = 0;       // from 0
};

struct AudioClip {
    static constexpr const char* kKind = "sound clip";

    std::string name;
    std::vector<AudioVoice> voices;
    float length = 0;  // seconds
    // An arranged song's tune, verse by verse, its rests left out; empty for other clips.
    std::vector<SungNote> sung;
    int verses = 0;      // sung verses of an arranged song
    float handOver = 0;  // seconds: where an arranged song's verses end

    // A voice names a sampled instrument.
    [[nodiscard]] bool HasInstruments() const;

    [[nodiscard]] float Length() const { return length; }

    // Hz of a pitch name ("A4" is 440, "C#5", "Bb3"); nothing when it is not one.
    [[nodiscard]] static std::optional<float> PitchHz(std::string_view pitch);

    // Reads audio/<name>.json; throws AssetError naming the file and the item.
    static std::shared_ptr<const AudioClip> Load(Assets& assets, const std::string& name);
};

}  // namespace plimble
