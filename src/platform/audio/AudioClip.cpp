/*
 * Builds sound clips from JSON: a tune of voices written in beats, or an effect of a single note.
 * Load picks the reader by the root's keys. ReadTune first turns each voice into a VoicePass, with
 * pitches in Hz but times still in beats, and AddPass then writes its notes into an AudioVoice in
 * seconds, once per repeat. With an "arrangement", Arrange does that last step instead, fitting
 * intro and verses to end at the hand-over. Bad input is refused through AssetFile's Fail.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/content/AssetFile.h"
#include "platform/content/Assets.h"

namespace plimble {

namespace {

constexpr float kMaxClipSeconds = 600;      // ten minutes: anything longer is a typo
constexpr float kMaxFrequencyHz = 20000;    // the top of hearing
constexpr float kMaxVibratoHz = 50;         // wobbles per second; faster is a buzz, not a vibrato
constexpr float kMaxVibratoSemitones = 12;  // an octave each way
constexpr size_t kMaxNotesPerVoice = 100000;  // repeats included: far beyond any song
constexpr float kConcertA = 440;            // Hz of A4
constexpr int kConcertAKey = 69;            // A4 as a key number, C-1 being 0
constexpr int kKeysPerOctave = 12;
constexpr int kHighestOctave = 8;
constexpr std::string_view kRest = "-";
constexpr char kChordJoin = '+';

constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaves{{
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"sawtooth", Waveform::Sawtooth},
    {"noise", Waveform::Noise},
}};

// "voice 1 volume", or "volume" at the top of an effect.
std::string Item(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + " " + std::string(key);
}

// Words are matched exactly, case included. Fail does not return, so nothing has to follow it.
Waveform ReadWave(const AssetFile& f, const Json& j, const std::string& where) {
    const std::string& word = f.String(j, where);
    for (const auto& [name, wave] : kWaves)
        if (word == name) return wave;
    f.Fail(where, "unknown wave " + Quoted(word) + " (the waves are sine, square, triangle, sawtooth and noise)");
}

float ReadHz(const AssetFile& f, const Json& j, const std::string& where) {
    float hz = f.Number(j, where);
    if (hz <= 0 || hz > kMaxFrequencyHz) f.Fail(where, "a pitch in Hz must be more than 0 and at most 20000");
    return hz;
}

// Takes a double, so a tune's length is compared before it is narrowed to float. Exactly 600 s
// passes.
void CheckLength(const AssetFile& f, double seconds, const std::string& where) {
    if (seconds > kMaxClipSeconds)
        f.Fail(where, "lasts " + FloatToJson(static_cast<float>(seconds)).dump() + " s; a sound clip lasts at most 600 s");
}

// What a voice and an effect share: "volume", "decay" and "vibrato".
void ReadSound(const AssetFile& f, const Json& object, const std::string& where, AudioVoice& voice) {
    // A key left out keeps what `voice` already has, so a caller can set defaults first, as
    // Arrange does for the ending with TakeSound.
    if (const Json* j = AssetFile::Find(object, "volume")) {
        voice.volume = f.Number(*j, Item(where, "volume"));
        if (voice.volume < 0 || voice.volume > 1) f.Fail(Item(where, "volume"), "must be from 0 to 1");
    }
    if (const Json* j = AssetFile::Find(object, "decay")) {
        voice.decay = f.Number(*j, Item(where, "decay"));
        if (voice.decay <= 0) f.Fail(Item(where, "decay"), "must be more than 0 seconds (leave it out for notes that hold)");
    }
    if (const Json* j = AssetFile::Find(object, "vibrato")) {
        const std::string at = Item(where, "vibrato");
        if (!j->is_array() || j->size() != 2) f.Expected("[times a second, semitones]", *j, at);
        voice.vibratoHz = f.Number((*j)[0], at);
        voice.vibratoSemitones = f.Number((*j)[1], at);
        if (voice.vibratoHz <= 0 || voice.vibratoHz > kMaxVibratoHz)
            f.Fail(at, "wobbles more than 0 and at most 50 times a second");
        if (voice.vibratoSemitones <= 0 || voice.vibratoSemitones > kMaxVibratoSemitones)
            f.Fail(at, "wobbles by more than 0 and at most 12 semitones");
    }
}

float ReadPitch(const AssetFile& f, std::string_view pitch, const std::string& where) {
    std::optional<float> hz = AudioClip::PitchHz(pitch);
    if (!hz)
        f.Fail(where, "unknown pitch " + Quoted(pitch) + " (write a letter A-G, then # or b if needed, then an octave "
                      "0-8, as \"C4\" or \"F#3\"; a chord is \"C4+E4\"; a rest is \"-\")");
    return *hz;
}

// The pitches of a note: one, or a chord's joined by '+'.
std::vector<float> ReadPitches(const AssetFile& f, std::string_view pitch, const std::string& where) {
    std::vector<float> hz;
    size_t from = 0;
    // Each turn reads the piece before a '+', and the line after the loop reads the last one:
    // "C4+E4" gives C4 in the loop and E4 after it, while a plain "C4" skips the loop. A '+' at
    // either end leaves an empty piece, which ReadPitch refuses, as it does a rest inside a chord.
    for (size_t join = pitch.find(kChordJoin); join != std::string_view::npos; join = pitch.find(kChordJoin, from)) {
        hz.push_back(ReadPitch(f, pitch.substr(from, join - from), where));
        from = join + 1;
    }
    hz.push_back(ReadPitch(f, pitch.substr(from), where));
    return hz;
}

// One note of a voice, its time still in beats.
struct BeatNote {
    double start = 0;  // beats from the voice's start
    double beats = 0;
    float fromHz = 0;
    float toHz = 0;
};

// A voice as written: its sound, and its notes played once, with how often they repeat.
struct VoicePass {
    AudioVoice voice;            // without notes
    std::vector<BeatNote> pass;  // the notes played once
    double beats = 0;            // of one pass, rests included
    int repeat = 1;
    int from = 1;                // the sung verse it joins in
    std::string where;           // "voice 2", for messages
};

Instrument ReadNamedInstrument(const AssetFile& f, const Json& j, const std::string& where) {
    const std::string& name = f.String(j, where);
    std::optional<Instrument> instrument = FindInstrument(name);
    if (!instrument) f.Fail(where, "unknown instrument " + Quoted(name) + " (the instruments are " + InstrumentNames() + ")");
    return *instrument;
}

// Unlike TakeSound, this leaves wave and decay alone, because a voice states its own wave and may
// state its own decay.
void ReadInstrument(const AssetFile& f, const Json& j, const std::string& where, AudioVoice& voice) {
    const Instrument instrument = ReadNamedInstrument(f, j, where);
    voice.program = instrument.program;
    voice.drumKey = instrument.drumKey;
}

// The instrument's sound on the oscillators too: its wave and decay.
void TakeSound(const Instrument& instrument, AudioVoice& voice) {
    voice.program = instrument.program;
    voice.drumKey = instrument.drumKey;
    voice.wave = instrument.wave;
    voice.decay = instrument.decay;
}

// Keeps the pass once and in beats: how long a beat lasts is settled later, by the tempo in
// ReadTune or by the hand-over in Arrange.
VoicePass ReadVoice(const AssetFile& f, const Json& j, const std::string& where) {
    f.ExpectObject(j, where, {"wave", "volume", "decay", "vibrato", "repeat", "notes", "instrument", "from"});
    VoicePass v;
    v.where = where;
    AudioVoice& voice = v.voice;
    voice.wave = ReadWave(f, f.Require(j, "wave", where), where + " wave");
    ReadSound(f, j, where, voice);
    if (const Json* i = AssetFile::Find(j, "instrument")) ReadInstrument(f, *i, where + " instrument", voice);
    if (const Json* r = AssetFile::Find(j, "repeat")) {
        v.repeat = f.Integer(*r, where + " repeat");
        if (v.repeat < 1) f.Fail(where + " repeat", "must be 1 or more (the times the notes play)");
    }
    if (const Json* r = AssetFile::Find(j, "from")) {
        v.from = f.Integer(*r, where + " from");
        if (v.from < 1) f.Fail(where + " from", "must be 1 or more (the sung verse the voice joins in)");
    }
    const Json& notes = f.List(f.Require(j, "notes", where), where + " notes");
    if (notes.empty()) f.Fail(where + " notes", "a voice needs at least one note");
    // The running position in the pass. Rests move it on without adding a note.
    double beat = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string at = where + " note " + std::to_string(i + 1);
        const Json& n = notes[i];
        if (!n.is_array() || (n.size() != 2 && n.size() != 3))
            f.Expected("[\"C4\", beats], [\"C4\", beats, \"G4\"] (a slide) or [\"-\", beats]", n, at);
        const std::string& pitch = f.String(n[0], at);
        float beats = f.Number(n[1], at);
        if (beats <= 0) f.Fail(at, "a note lasts more than 0 beats");
        if (pitch == kRest) {
            if (n.size() == 3) f.Fail(at, "a rest does not slide");
        } else if (n.size() == 3) {
            // Read as a chord first, so that "C4+E4" gets the message about chords. The target
            // goes straight to ReadPitch, which refuses a '+' as an unknown pitch.
            std::vector<float> from = ReadPitches(f, pitch, at);
            if (from.size() > 1) f.Fail(at, "a chord does not slide (give each of its notes a voice to slide in)");
            v.pass.push_back({beat, beats, from[0], ReadPitch(f, f.String(n[2], at), at)});
        } else {
            // A chord becomes one note per pitch, all with the same start and length. Equal start
            // and end pitches mean no slide.
            for (float hz : ReadPitches(f, pitch, at)) v.pass.push_back({beat, beats, hz, hz});
        }
        beat += beats;
    }
    v.beats = beat;
    // Counted before the repeats are written out, so a huge "repeat" fails here instead of filling
    // memory. Chord tones count one each and rests none: 8 single notes repeated 4 times are 32.
    if (v.pass.size() * static_cast<size_t>(v.repeat) > kMaxNotesPerVoice)
        f.Fail(where, "plays " + std::to_string(v.pass.size() * static_cast<size_t>(v.repeat)) +
                          " notes with its repeats; a voice plays at most 100000");
    return v;
}

// Adds `pass` to `voice` from beat `offset`, each pitch times `factor`, at `secondsPerBeat`;
// only the notes that start at `fromBeat` of the pass or later.
void AddPass(AudioVoice& voice, const std::vector<BeatNote>& pass, double offset, double secondsPerBeat, float factor,
             double fromBeat = 0) {
    for (const BeatNote& n : pass) {
        // With `fromBeat` 12 and `offset` 0, a note at beat 13 lands on beat 1. A note that starts
        // before 12 is left out even if it would still be sounding then.
        if (n.start < fromBeat) continue;
        // Summed in double and narrowed only here, so rounding does not build up over many
        // repeats.
        voice.notes.push_back({static_cast<float>((offset + n.start - fromBeat) * secondsPerBeat),
                               static_cast<float>(n.beats * secondsPerBeat), n.fromHz * factor, n.toHz * factor});
    }
}

// The song laid out around its verses: the intro, each verse with its lead and the voices
// that have joined, the last one lifted, and the ending's chord from the hand-over on.
void Arrange(const AssetFile& f, const Json& a, const std::vector<VoicePass>& voices, double secondsPerBeat,
             AudioClip& clip) {
    f.ExpectObject(a, "arrangement", {"handOver", "intro", "introLead", "leads", "lift", "ending"});
    // The first voice is the tune: its length is the verse, its repeats are the number of verses,
    // and the leads play its notes. ReadTune has already refused an empty list.
    const VoicePass& tune = voices.front();
    // The layout below places each verse at multiples of the tune's beats, so a voice of another
    // length would drift against it. The tolerance absorbs rounding from adding up fractional
    // beats.
    for (const VoicePass& v : voices)
        if (v.repeat != tune.repeat || std::abs(v.beats - tune.beats) > 1e-6)
            f.Fail(v.where, "an arranged song's voices each play one verse as long as the tune's, as often");
    const int verses = tune.repeat;
    // The written tempo sets the clip's length, without the intro: 16 beats, 3 verses and 120
    // beats a minute give 16 x 3 x 0.5 = 24 s.
    const double length = tune.beats * verses * secondsPerBeat;
    clip.length = static_cast<float>(length);
    clip.handOver = f.Number(f.Require(a, "handOver", "arrangement"), "arrangement handOver");
    if (clip.handOver <= 0 || clip.handOver > length)
        f.Fail("arrangement handOver", "must be within the song's " + FloatToJson(static_cast<float>(length)).dump() + " s");
    double intro = 0;
    if (const Json* i = AssetFile::Find(a, "intro")) {
        intro = f.Number(*i, "arrangement intro");
        // The intro is the tail of a verse, so it cannot be longer than one.
        if (intro < 0 || intro > tune.beats) f.Fail("arrangement intro", "is from 0 beats to a verse's");
    }
    const Json& leadList = f.List(f.Require(a, "leads", "arrangement"), "arrangement leads");
    if (leadList.empty()) f.Fail("arrangement leads", "names at least one instrument");
    std::vector<Instrument> leads;
    for (size_t i = 0; i < leadList.size(); ++i)
        leads.push_back(ReadNamedInstrument(f, leadList[i], "arrangement leads " + std::to_string(i + 1)));
    const Instrument introLead =
        AssetFile::Find(a, "introLead") ? ReadNamedInstrument(f, a["introLead"], "arrangement introLead") : leads.front();
    int lift = 0;
    if (const Json* l = AssetFile::Find(a, "lift")) {
        lift = f.Integer(*l, "arrangement lift");
        if (lift < 0 || lift > kKeysPerOctave) f.Fail("arrangement lift", "is from 0 to 12 semitones");
    }
    // A factor on the pitch in Hz: 12 semitones give 2, 3 give about 1.19, and 0 gives 1.
    const float lifted = std::pow(2.0f, static_cast<float>(lift) / kKeysPerOctave);
    // Intro and verses are stretched or squeezed to end at the hand-over. For 3 verses of 16
    // beats, an intro of 2 and a hand-over at 20 s, a beat lasts 20 / (2 + 48) = 0.4 s.
    const double beat = clip.handOver / (intro + tune.beats * verses);  // seconds a beat as played

    AudioVoice introVoice = tune.voice;
    TakeSound(introLead, introVoice);
    // Plays the last `intro` beats of the tune. With an intro of 0 the starting point is the end
    // of the pass, so no note qualifies and the voice is dropped below.
    AddPass(introVoice, tune.pass, 0, beat, 1, tune.beats - intro);
    if (!introVoice.notes.empty()) clip.voices.push_back(std::move(introVoice));
    for (int verse = 0; verse < verses; ++verse) {
        AudioVoice lead = tune.voice;
        // The leads take turns and start over when they run out: two leads over three verses play
        // first, second, first.
        TakeSound(leads[static_cast<size_t>(verse) % leads.size()], lead);
        // Only the last verse is lifted; a song of one verse has that one lifted.
        const float factor = verse == verses - 1 ? lifted : 1;
        AddPass(lead, tune.pass, intro + verse * tune.beats, beat, factor);
        // Done before the move below, which takes the notes away. Verses count from 0 here, and
        // the intro is not entered as sung.
        for (const AudioNote& n : lead.notes) clip.sung.push_back({n.start, n.duration, verse});
        clip.voices.push_back(std::move(lead));
    }
    // Starts at 1 because voice 0 is the tune. These voices stay one AudioVoice through the song,
    // while the tune gets a new one for each verse as its instrument changes.
    for (size_t i = 1; i < voices.size(); ++i) {
        const VoicePass& v = voices[i];
        AudioVoice voice = v.voice;
        // A voice that joins in the first verse also plays the intro, from the tail of its own
        // pass.
        if (v.from <= 1) AddPass(voice, v.pass, 0, beat, 1, tune.beats - intro);
        // "from" counts verses from 1 and `verse` from 0, so "from" 3 starts at index 2. A "from"
        // beyond the last verse adds nothing, and the voice is left out below. Voices with a drum
        // key keep their pitch in the lifted verse.
        for (int verse = v.from - 1; verse < verses; ++verse)
            AddPass(voice, v.pass, intro + verse * tune.beats, beat, verse == verses - 1 && v.voice.drumKey < 0 ? lifted : 1);
        if (!voice.notes.empty()) clip.voices.push_back(std::move(voice));
    }
    clip.verses = verses;
    if (const Json* e = AssetFile::Find(a, "ending")) {
        f.ExpectObject(*e, "arrangement ending", {"chord", "instrument", "volume", "decay"});
        AudioVoice ending;
        TakeSound(ReadNamedInstrument(f, f.Require(*e, "instrument", "arrangement ending"), "arrangement ending instrument"),
                  ending);
        // After TakeSound, so that a decay written here replaces the instrument's.
        ReadSound(f, *e, "arrangement ending", ending);
        // The chord fills the time from the hand-over to the clip's end, raised like the last
        // verse. With no time left it gets no notes and the voice is dropped.
        const float seconds = clip.length - clip.handOver;
        if (seconds > 0)
            for (float hz : ReadPitches(f, f.String(f.Require(*e, "chord", "arrangement ending"), "arrangement ending chord"),
                                        "arrangement ending chord"))
                ending.notes.push_back({clip.handOver, seconds, hz * lifted, hz * lifted});
        if (!ending.notes.empty()) clip.voices.push_back(std::move(ending));
    }
}

void ReadTune(const AssetFile& f, AudioClip& clip) {
    const Json& root = f.Root();
    f.ExpectObject(root, "", {"tempo", "voices", "arrangement"});
    float tempo = f.Number(f.Require(root, "tempo", ""), "tempo");
    if (tempo <= 0) f.Fail("tempo", "must be more than 0 beats per minute");
    const double secondsPerBeat = 60.0 / tempo;
    // Load calls this reader only when "voices" is present, so the key is indexed directly.
    const Json& list = f.List(root["voices"], "voices");
    if (list.empty()) f.Fail("voices", "a tune needs at least one voice");
    std::vector<VoicePass> voices;
    for (size_t i = 0; i < list.size(); ++i) {
        voices.push_back(ReadVoice(f, list[i], "voice " + std::to_string(i + 1)));
        // Checked from beats and repeats alone, before notes are written out. It also stops long
        // voices made of rests, which the note limit does not count.
        CheckLength(f, voices.back().beats * voices.back().repeat * secondsPerBeat, voices.back().where);
    }
    if (const Json* a = AssetFile::Find(root, "arrangement")) {
        // Arrange fills in the voices and the length itself, so the plain layout below must not
        // run as well.
        Arrange(f, *a, voices, secondsPerBeat, clip);
        return;
    }
    double length = 0;
    // Each voice repeats on its own, and the clip lasts as long as the longest. Rests at the end
    // count: 4 beats played twice at 120 beats a minute last 4 s.
    for (VoicePass& v : voices) {
        for (int r = 0; r < v.repeat; ++r) AddPass(v.voice, v.pass, r * v.beats, secondsPerBeat, 1);
        length = std::max(length, v.beats * v.repeat * secondsPerBeat);
        clip.voices.push_back(std::move(v.voice));
    }
    clip.length = static_cast<float>(length);
}

// An effect is stored as one voice with one note over the whole length. Without "to" the pitch
// ends where it began.
void ReadEffect(const AssetFile& f, AudioClip& clip) {
    const Json& root = f.Root();
    f.ExpectObject(root, "", {"length", "wave", "from", "to", "volume", "decay", "vibrato"});
    clip.length = f.Number(f.Require(root, "length", ""), "length");
    if (clip.length <= 0) f.Fail("length", "must be more than 0 seconds");
    CheckLength(f, clip.length, "length");
    AudioVoice voice;
    voice.wave = ReadWave(f, root["wave"], "wave");
    ReadSound(f, root, "", voice);
    float from = ReadHz(f, f.Require(root, "from", ""), "from");
    const Json* to = AssetFile::Find(root, "to");
    voice.notes.push_back({0, clip.length, from, to ? ReadHz(f, *to, "to") : from});
    clip.voices.push_back(std::move(voice));
}

}  // namespace

// Program and drum key count from 0, so a negative value means the voice has none. One voice with
// either is enough.
bool AudioClip::HasInstruments() const {
    return std::any_of(voices.begin(), voices.end(), [](const AudioVoice& v) { return v.program >= 0 || v.drumKey >= 0; });
}

// Accepts a letter, an optional # or b and one octave digit, then measures semitones from A4. "A4"
// is 9 + 5 x 12 = 69, giving 440 Hz; "F#3" is 5 + 1 + 4 x 12 = 54, which is 15 lower and gives
// about 185 Hz.
std::optional<float> AudioClip::PitchHz(std::string_view pitch) {
    // Semitones above C of the letters A to G.
    constexpr std::array<int, 7> kLetterKeys{9, 11, 0, 2, 4, 5, 7};
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') return std::nullopt;
    int key = kLetterKeys[static_cast<size_t>(pitch[0] - 'A')];
    size_t at = 1;
    // Added before the octave, so a name may cross its edge: "Cb4" is 0 - 1 + 60 = 59, the same
    // key as "B3".
    if (pitch[at] == '#' || pitch[at] == 'b') key += pitch[at++] == '#' ? 1 : -1;
    // The length is tested first, so that "C#", which has no octave, is refused before reading
    // past its end.
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '0' + kHighestOctave) return std::nullopt;
    int octave = pitch[at] - '0';
    key += (octave + 1) * kKeysPerOctave;
    return kConcertA * std::pow(2.0f, static_cast<float>(key - kConcertAKey) / kKeysPerOctave);
}

std::shared_ptr<const AudioClip> AudioClip::Load(Assets& assets, const std::string& name) {
    AssetFile f(assets, "audio/" + name + ".json");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    const Json& root = f.Root();
    // Checked before the lookups below, which choose the reader by key and so need an object.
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
