/*
 * Reads a sound clip from a JSON asset under audio/ into voices made of notes, each with a start,
 * a duration and a first and last pitch in Hz. Load picks the form by key: "voices" means a tune,
 * whose beats become seconds through its tempo, and otherwise "wave" means an effect, a single
 * note that may slide in pitch. The readers fill the clip in place and stop at the first bad
 * value, naming its place. A tune is as long as its longest voice, while an effect states its own
 * length.
 */
#include "platform/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/scene/AssetFile.h"
#include "platform/scene/Assets.h"

namespace plimble {

namespace {

constexpr float kMaxClipSeconds = 600;      // ten minutes: anything longer is a typo
constexpr float kMaxFrequencyHz = 20000;    // the top of hearing
constexpr float kConcertA = 440;            // Hz of A4
constexpr int kConcertAKey = 69;            // A4 as a key number, C-1 being 0
constexpr int kKeysPerOctave = 12;
constexpr int kHighestOctave = 8;
constexpr std::string_view kRest = "-";

constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaves{{
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"sawtooth", Waveform::Sawtooth},
    {"noise", Waveform::Noise},
}};

Waveform ReadWave(const AssetFile& f, const Json& j, const std::string& where) {
    const std::string& word = f.String(j, where);
    for (const auto& [name, wave] : kWaves)
        if (word == name) return wave;
    // Control must not come back from Fail, since there is no wave to return after it.
    f.Fail(where, "unknown wave " + Quoted(word) + " (the waves are sine, square, triangle, sawtooth and noise)");
}

// A missing volume means full volume, 1; a given one may be 0 or 1 themselves.
float ReadVolume(const AssetFile& f, const Json& object, const std::string& where) {
    const Json* j = AssetFile::Find(object, "volume");
    if (!j) return 1;
    float v = f.Number(*j, where + " volume");
    if (v < 0 || v > 1) f.Fail(where + " volume", "must be from 0 to 1");
    return v;
}

float ReadHz(const AssetFile& f, const Json& j, const std::string& where) {
    float hz = f.Number(j, where);
    if (hz <= 0 || hz > kMaxFrequencyHz) f.Fail(where, "a pitch in Hz must be more than 0 and at most 20000");
    return hz;
}

void CheckLength(const AssetFile& f, float seconds, const std::string& where) {
    if (seconds > kMaxClipSeconds)
        f.Fail(where, "lasts " + FloatToJson(seconds).dump() + " s; a sound clip lasts at most 600 s");
}

// A voice, and in `seconds` how long it lasts, its rests included.
AudioVoice ReadVoice(const AssetFile& f, const Json& j, const std::string& where, float secondsPerBeat,
                     float& seconds) {
    f.ExpectObject(j, where, {"wave", "volume", "notes"});
    AudioVoice voice;
    voice.wave = ReadWave(f, f.Require(j, "wave", where), where + " wave");
    voice.volume = ReadVolume(f, j, where);
    const Json& notes = f.List(f.Require(j, "notes", where), where + " notes");
    if (notes.empty()) f.Fail(where + " notes", "a voice needs at least one note");
    // Counts beats from the voice's start, so each note begins where the one before ends. At 120
    // beats per minute a beat is 0.5 s, so C4 for 1 beat, a rest of 2 and E4 for 1 give notes at 0
    // and 1.5 s and a voice of 2 s.
    float beat = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string at = where + " note " + std::to_string(i + 1);
        const Json& n = notes[i];
        if (!n.is_array() || n.size() != 2) f.Expected("[\"C4\", beats] or [\"-\", beats]", n, at);
        const std::string& pitch = f.String(n[0], at);
        float beats = f.Number(n[1], at);
        if (beats <= 0) f.Fail(at, "a note lasts more than 0 beats");
        // A rest only moves the beat on. A voice of nothing but rests is accepted, with no notes
        // but a length that still counts.
        if (pitch != kRest) {
            std::optional<float> hz = AudioClip::PitchHz(pitch);
            if (!hz) f.Fail(at, "unknown pitch " + Quoted(pitch) + " (write a letter A-G, then # or b if needed, then an octave 0-8, as \"C4\" or \"F#3\"; a rest is \"-\")");
            // First and last pitch are the same, so a tune's note does not slide.
            voice.notes.push_back({beat * secondsPerBeat, beats * secondsPerBeat, *hz, *hz});
        }
        beat += beats;
    }
    seconds = beat * secondsPerBeat;
    return voice;
}

void ReadTune(const AssetFile& f, AudioClip& clip) {
    const Json& root = f.Root();
    f.ExpectObject(root, "", {"tempo", "voices"});
    float tempo = f.Number(f.Require(root, "tempo", ""), "tempo");
    if (tempo <= 0) f.Fail("tempo", "must be more than 0 beats per minute");
    const float secondsPerBeat = 60 / tempo;
    // Load has already found this key, so it is read without Require.
    const Json& voices = f.List(root["voices"], "voices");
    if (voices.empty()) f.Fail("voices", "a tune needs at least one voice");
    for (size_t i = 0; i < voices.size(); ++i) {
        const std::string where = "voice " + std::to_string(i + 1);
        float seconds = 0;
        clip.voices.push_back(ReadVoice(f, voices[i], where, secondsPerBeat, seconds));
        CheckLength(f, seconds, where);
        // All voices start together at 0, so voices of 2 s and 3.5 s make a clip of 3.5 s.
        clip.length = std::max(clip.length, seconds);
    }
}

void ReadEffect(const AssetFile& f, AudioClip& clip) {
    const Json& root = f.Root();
    f.ExpectObject(root, "", {"length", "wave", "from", "to", "volume"});
    clip.length = f.Number(f.Require(root, "length", ""), "length");
    if (clip.length <= 0) f.Fail("length", "must be more than 0 seconds");
    CheckLength(f, clip.length, "length");
    AudioVoice voice;
    voice.wave = ReadWave(f, root["wave"], "wave");
    voice.volume = ReadVolume(f, root, "");
    float from = ReadHz(f, f.Require(root, "from", ""), "from");
    const Json* to = AssetFile::Find(root, "to");
    voice.notes.push_back({0, clip.length, from, to ? ReadHz(f, *to, "to") : from});
    clip.voices.push_back(std::move(voice));
}

}  // namespace

// Gives the equal-tempered frequency of a pitch name, or nullopt if it is malformed. For "F#3", F
// is 5, the sharp makes it 6 and octave 3 adds 48: key 54, 15 below A4, so 440 * 2^(-15/12), about
// 185 Hz.
std::optional<float> AudioClip::PitchHz(std::string_view pitch) {
    // Semitones above C of the letters A to G.
    constexpr std::array<int, 7> kLetterKeys{9, 11, 0, 2, 4, 5, 7};
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') return std::nullopt;
    int key = kLetterKeys[static_cast<size_t>(pitch[0] - 'A')];
    size_t at = 1;
    // Reading the accidental also steps past it, which leaves `at` on the octave digit.
    if (pitch[at] == '#' || pitch[at] == 'b') key += pitch[at++] == '#' ? 1 : -1;
    // The octave must be the last character. Testing the size first also covers "C#", where `at`
    // is already past the end.
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '0' + kHighestOctave) return std::nullopt;
    int octave = pitch[at] - '0';
    // Key 0 lies in octave -1, hence the + 1. A flat may cross into the octave below: "Cb4" gives
    // 59, the same key as "B3".
    key += (octave + 1) * kKeysPerOctave;
    return kConcertA * std::pow(2.0f, static_cast<float>(key - kConcertAKey) / kKeysPerOctave);
}

std::shared_ptr<const AudioClip> AudioClip::Load(Assets& assets, const std::string& name) {
    AssetFile f(assets, "audio/" + name + ".json");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    const Json& root = f.Root();
    if (!root.is_object()) f.Expected("an object", root, "");
    if (AssetFile::Find(root, "voices")) {
        ReadTune(f, *clip);
    } else if (AssetFile::Find(root, "wave")) {
        ReadEffect(f, *clip);
    } else {
        f.Fail("", "a sound clip is a tune ({\"tempo\": 120, \"voices\": [...]}) or an effect "
                   "({\"length\": 0.25, \"wave\": \"sine\", \"from\": 880})");
    }
    return clip;
}

}  // namespace plimble
