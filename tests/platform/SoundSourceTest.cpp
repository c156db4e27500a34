// Sound clips read from their note files, and sound sources whose playing follows the clip's
// length on the game clock whatever the audio output does.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Instruments.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/Assets.h"
#include "testing/MemoryAssetReader.h"
#include "platform/audio/AudioOutput.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Writes down what the sources ask of it.
class RecordingAudioOutput final : public AudioOutput {
public:
    // Each call becomes one line, and tests compare the whole list, so order and format both
    // matter. std::to_string writes a float with six decimals, so a volume of 0.5 reads
    // "0.500000", and " loop" is added only for a looping play.
    void Play(int voice, const AudioClip& clip, float volume, bool loop) override {
        voices.insert(voice);
        calls.push_back("play " + clip.name + " " + std::to_string(volume) + (loop ? " loop" : ""));
    }
    void Stop(int voice) override {
        voices.insert(voice);
        calls.push_back("stop");
    }
    // The voice number is dropped here, so a voice that is only ever sent volumes would not be
    // counted in voices.
    void SetVolume(int, float volume) override { calls.push_back("volume " + std::to_string(volume)); }
    std::vector<std::string> calls;
    // A set, so repeated calls on one voice count once and its size is the number of different
    // voices used.
    std::set<int> voices;
};

// The same steps run three times, changing nothing but the audio output. The expected times are
// shared by all three runs, so a source that took its timing from the output would fail at least
// one of them.
TEST(SoundSource, IsPlayingFollowsTheClipLengthOnTheGameClockWhateverTheOutput) {
    enum class Output { None, Silent, Recording };
    for (Output output : {Output::None, Output::Silent, Output::Recording}) {
        SCOPED_TRACE("output " + std::to_string(static_cast<int>(output)));
        TestWorld t;
        // The world owns the output once it is moved in. This pointer only looks at it, stays null
        // in the runs that do not record, and must not be used after the world is gone or its
        // audio service is replaced.
        RecordingAudioOutput* recording = nullptr;
        if (output == Output::Silent) t->GetServices().audio = std::make_unique<SilentAudioOutput>();
        if (output == Output::Recording) {
            auto owned = std::make_unique<RecordingAudioOutput>();
            recording = owned.get();
            t->GetServices().audio = std::move(owned);
        }

        auto& source = t->CreateObject("Speaker").AddComponent<SoundSource>();
        // The recorded list checked at the end begins with the play made at second 1, so this call
        // must not reach the output at all.
        source.Play();  // no clip: nothing plays
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.ClipLength(), 0);

        source.clip = t->GetServices().assets->Get<AudioClip>("anim_tune");
        source.volume = 0.5f;
        // The times below are worked out from these 2 seconds, so the test stops here if the clip
        // has another length.
        ASSERT_EQ(source.ClipLength(), 2);
        t.RunUntil(1);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        // Started at 1 and 2 seconds long, the clip ends at 3. It still counts as playing a
        // sixtieth of a second earlier and no longer does at exactly 3, so the end itself is
        // outside the playing time.
        t.RunUntil(3 - 1.0 / 60);
        EXPECT_TRUE(source.IsPlaying());
        t.RunUntil(3);
        EXPECT_FALSE(source.IsPlaying());

        // Playing again restarts from the beginning.
        source.Play();
        // The play begun at 3 would end at 5. Playing again at 4 moves the end to 6, which is why
        // the source must still be playing at 5.9.
        t.RunUntil(4);
        source.Play();
        t.RunUntil(5.9);
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());

        // A looping play lasts until Stop.
        source.loop = true;
        source.Play();
        // The looping play began at 5.9, so by 30 it has run for about 24 seconds, twelve times
        // the clip's length.
        t.RunUntil(30);
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());

        if (output == Output::Recording) {
            // Playing again on a voice that has played sends a stop first, which gives the pairs
            // in this list. The loop flag reaches the output only for the last play, the one made
            // after it was set.
            EXPECT_EQ(recording->calls,
                      (std::vector<std::string>{"play anim_tune 0.500000", "stop", "play anim_tune 0.500000", "stop",
                                                "play anim_tune 0.500000", "stop", "play anim_tune 0.500000 loop",
                                                "stop"}));
            // A source keeps one voice for all its plays rather than taking a new one each time.
            EXPECT_EQ(recording->voices.size(), 1u);
        }
    }
}

// The player's switches: a switched-off kind falls silent at once and plays on in silence,
// keeping its time; the other kind is left alone; switching back restores the volume.
TEST(SoundSource, TheMusicSwitchSilencesSongsOnlyAndKeepsTheirTime) {
    TestWorld t;
    auto owned = std::make_unique<RecordingAudioOutput>();
    RecordingAudioOutput* recording = owned.get();
    t->GetServices().audio = std::move(owned);
    auto tune = t->GetServices().assets->Get<AudioClip>("anim_tune");
    // The song is put on the music channel with a volume of its own. The effect keeps the
    // defaults, which the recorded calls show to be full volume and a channel the music switch
    // does not touch.
    auto& song = t->CreateObject("Song").AddComponent<SoundSource>();
    song.clip = tune;
    song.channel = SoundChannel::Music;
    song.volume = 0.5f;
    auto& effect = t->CreateObject("Effect").AddComponent<SoundSource>();
    effect.clip = tune;
    song.Play();
    effect.Play();
    AudioMix& mix = *t->GetServices().mix;

    // Both clips are playing now, but only one "volume 0.000000" is expected. A second one would
    // mean the effect had been silenced too.
    mix.SetOn(t.world(), SoundChannel::Music, false);
    EXPECT_FALSE(mix.IsOn(SoundChannel::Music));
    EXPECT_TRUE(mix.IsOn(SoundChannel::Effects));
    t.RunUntil(1);
    // One second into a clip of 2 seconds, the silenced song still counts as playing: the switch
    // changes the volume and not the time.
    EXPECT_TRUE(song.IsPlaying());
    // The volume that comes back is the song's own 0.5, not full volume.
    mix.SetOn(t.world(), SoundChannel::Music, true);
    t.RunUntil(3);  // both have ended: switching now changes nothing that plays
    mix.SetOn(t.world(), SoundChannel::Music, false);
    // With music off the song is still played, at volume 0, so that it keeps its time and can be
    // heard if the switch goes back on. Only one stop is listed although both clips ran out, so
    // reaching the end sends nothing; the stop comes from this second Play.
    song.Play();
    EXPECT_EQ(recording->calls, (std::vector<std::string>{"play anim_tune 0.500000", "play anim_tune 1.000000",
                                                          "volume 0.000000", "volume 0.500000", "stop",
                                                          "play anim_tune 0.000000"}));
}

TEST(SoundSource, PlaysOnEnableAndStopsWhenDisabled) {
    TestWorld t;
    auto owned = std::make_unique<RecordingAudioOutput>();
    RecordingAudioOutput* recording = owned.get();
    t->GetServices().audio = std::move(owned);
    SceneObject& burst = t->CreateObject("Burst");
    // The object is made inactive before the source is added, so that the clip and playOnEnable
    // can be set before the source is first enabled.
    burst.SetActive(false);
    auto& source = burst.AddComponent<SoundSource>();
    source.clip = t->GetServices().assets->Get<AudioClip>("anim_blip");
    source.playOnEnable = true;
    auto& other = t->CreateObject("Other").AddComponent<SoundSource>();
    other.clip = source.clip;

    // Activating the object enables the source, and that alone starts it; Play is not called on it
    // here.
    burst.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    other.Play();
    // The clip lasts 0.25 seconds, so at 0.2 both sources are still within it. The first one can
    // only have fallen silent because it was disabled.
    t.RunUntil(0.2);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());  // each source has a voice of its own
    EXPECT_EQ(recording->calls, (std::vector<std::string>{"play anim_blip 1.000000", "play anim_blip 1.000000", "stop"}));
    EXPECT_EQ(recording->voices.size(), 2u);

    source.Play();  // a disabled source plays nothing
    EXPECT_FALSE(source.IsPlaying());
    // The count is still the three calls listed above: the refused Play sends the output neither a
    // play nor a stop.
    EXPECT_EQ(recording->calls.size(), 3u);
    // The warning must be the newest log line. It is searched for within the line because log
    // lines begin with the time.
    EXPECT_NE(t.world().GetLog().Lines().back().find(
                  "[engine] warning: SoundSource on Burst is disabled or inactive; Play is ignored"),
              std::string::npos);
}

// The expected numbers are those written in the two asset files, so editing either file means
// changing them here as well.
TEST(AudioClip, LengthAndNotesComeFromTheFileAlone) {
    TestWorld t;
    Assets& assets = *t->GetServices().assets;
    auto tune = assets.Get<AudioClip>("anim_tune");
    EXPECT_EQ(tune->Length(), 2);  // the bass: 4 beats at half a second, its closing rest included
    ASSERT_EQ(tune->voices.size(), 2u);
    const AudioVoice& melody = tune->voices[0];
    EXPECT_EQ(melody.wave, Waveform::Square);
    // Volumes are floats, so the literal needs its f: the double 0.4 is a different number and
    // would not compare equal.
    EXPECT_EQ(melody.volume, 0.4f);
    ASSERT_EQ(melody.notes.size(), 3u);
    // At half a second a beat, the second note starts one beat in and lasts half a beat, so the
    // third starts at 0.5 + 0.25 = 0.75. Times are stored in seconds, not beats.
    EXPECT_EQ(melody.notes[1].start, 0.5f);
    EXPECT_EQ(melody.notes[1].duration, 0.25f);
    EXPECT_EQ(melody.notes[2].start, 0.75f);
    EXPECT_NEAR(melody.notes[1].fromHz, 329.63f, 0.01f);  // E4
    const AudioVoice& bass = tune->voices[1];
    EXPECT_EQ(bass.volume, 1);
    EXPECT_EQ(bass.notes.size(), 2u);  // the rest is a gap

    // This clip is a single voice with a single note that fills its whole length and slides down
    // two octaves, from 880 to 220 Hz.
    auto blip = assets.Get<AudioClip>("anim_blip");
    EXPECT_EQ(blip->Length(), 0.25f);
    ASSERT_EQ(blip->voices.size(), 1u);
    ASSERT_EQ(blip->voices[0].notes.size(), 1u);
    const AudioNote& sweep = blip->voices[0].notes[0];
    EXPECT_EQ(sweep.duration, 0.25f);
    EXPECT_EQ(sweep.fromHz, 880);
    EXPECT_EQ(sweep.toHz, 220);
}

TEST(AudioClip, RepeatsChordsAndSlidesUnfoldIntoTimedNotes) {
    TestWorld t;
    auto clip = t->GetServices().assets->Get<AudioClip>("sound_verses");
    // The last note starts at 2 and lasts 0.5, so the sound is over at 2.5. The other half second
    // is the rest that closes the second verse.
    EXPECT_EQ(clip->Length(), 3);  // the repeats count, the trailing rest of each verse too
    ASSERT_EQ(clip->voices.size(), 2u);
    const AudioVoice& melody = clip->voices[0];
    EXPECT_EQ(melody.decay, 0.3f);
    EXPECT_EQ(melody.vibratoHz, 5);
    EXPECT_EQ(melody.vibratoSemitones, 0.2f);
    struct Expected {
        float start;
        const char* from;
        const char* to;
    };
    // One verse lasts 1.5 seconds: the chord C4 and E4 for 0.5, a slide from G4 to C5 for 0.5,
    // then a rest of 0.5. A chord becomes separate notes with the same start, a rest becomes no
    // note, and the second verse is the first moved on by 1.5. A note that does not slide has the
    // same pitch at both ends.
    const Expected expected[] = {{0, "C4", "C4"},   {0, "E4", "E4"},   {0.5f, "G4", "C5"},
                                 {1.5f, "C4", "C4"}, {1.5f, "E4", "E4"}, {2, "G4", "C5"}};
    ASSERT_EQ(melody.notes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(melody.notes[i].start, expected[i].start);
        EXPECT_EQ(melody.notes[i].duration, 0.5f);
        // The comparison is exact, so it holds only while the loader works out pitches just as
        // PitchHz does. The names in the table must be valid, since the result is dereferenced
        // unchecked.
        EXPECT_EQ(melody.notes[i].fromHz, *AudioClip::PitchHz(expected[i].from));
        EXPECT_EQ(melody.notes[i].toHz, *AudioClip::PitchHz(expected[i].to));
    }
    EXPECT_EQ(clip->voices[1].decay, 0);  // notes hold unless a voice says otherwise
    EXPECT_EQ(clip->voices[1].vibratoHz, 0);
}

TEST(AudioClip, PitchNamesGiveEqualTemperedHz) {
    struct Case {
        const char* pitch;
        float hz;  // 0: not a pitch
    };
    // C4 lies nine semitones below A4, so it is 440 * 2^(-9/12) = 261.626 Hz. C# and Db name the
    // same pitch, and Cb4 falls below its octave to the pitch of B3. The names refused have an
    // unknown or small letter, an octave above 8 or below 0, no octave, two digits, or nothing at
    // all.
    const Case cases[] = {
        {"A4", 440},      {"A3", 220},      {"C4", 261.626f}, {"C#4", 277.183f}, {"Db4", 277.183f},
        {"B8", 7902.13f}, {"C0", 16.3516f}, {"Cb4", 246.942f}, {"H4", 0},        {"c4", 0},
        {"C9", 0},        {"C", 0},         {"C#", 0},        {"C44", 0},        {"", 0},
        {"C-1", 0},
    };
    for (const Case& c : cases) {
        std::optional<float> hz = AudioClip::PitchHz(c.pitch);
        if (c.hz == 0) {
            EXPECT_FALSE(hz) << c.pitch;
        } else {
            ASSERT_TRUE(hz) << c.pitch;
            // The tolerance grows with the pitch because the table keeps about six significant
            // digits: it allows 0.0044 Hz at 440 but 0.079 Hz at B8.
            EXPECT_NEAR(*hz, c.hz, c.hz * 1e-5f) << c.pitch;
        }
    }
}

TEST(AudioClip, LoadErrorsNameTheFileAndTheItem) {
    auto reader = std::make_shared<MemoryAssetReader>();
    Assets assets("mem", reader);
    // Messages count voices and notes from 1, so "voice 1 note 2" is the second entry of the first
    // voice.
    struct Case {
        const char* text;
        std::string error;  // after "<file>: "
    };
    // Some limits need working out. At 120 a minute a beat is 0.5 s, so 1300 repeats of one beat
    // last 650 s. 200000 repeats of 0.001 beat last only 100 s, so that case passes the length
    // limit and fails on the number of notes. In the arrangement case with two voices, both last 1
    // s in all, but one plays a one-beat verse twice and the other a two-beat verse once, which is
    // refused. An intro of 3 beats is longer than its 2-beat verse.
    const Case cases[] = {
        {R"({"tempo": 120, "voices": [{"wave": "square", "notes": [["C4", 1], ["H2", 1]]}]})",
         "voice 1 note 2: unknown pitch \"H2\" (write a letter A-G, then # or b if needed, then an octave 0-8, as "
         "\"C4\" or \"F#3\"; a chord is \"C4+E4\"; a rest is \"-\")"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "notes": [["C4+X4", 1]]}]})",
         "voice 1 note 1: unknown pitch \"X4\" (write a letter A-G, then # or b if needed, then an octave 0-8, as "
         "\"C4\" or \"F#3\"; a chord is \"C4+E4\"; a rest is \"-\")"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "notes": [["C4+E4", 1, "G4"]]}]})",
         "voice 1 note 1: a chord does not slide (give each of its notes a voice to slide in)"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "notes": [["-", 1, "G4"]]}]})",
         "voice 1 note 1: a rest does not slide"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "notes": [["C4", 1, 440]]}]})",
         "voice 1 note 1: expected a string, got a number 440"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "repeat": 0, "notes": [["C4", 1]]}]})",
         "voice 1 repeat: must be 1 or more (the times the notes play)"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "repeat": 1300, "notes": [["C4", 1]]}]})",
         "voice 1: lasts 650 s; a sound clip lasts at most 600 s"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "repeat": 200000, "notes": [["C4", 0.001]]}]})",
         "voice 1: plays 200000 notes with its repeats; a voice plays at most 100000"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "vibrato": 5, "notes": [["C4", 1]]}]})",
         "voice 1 vibrato: expected [times a second, semitones], got a number 5"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "vibrato": [100, 1], "notes": [["C4", 1]]}]})",
         "voice 1 vibrato: wobbles more than 0 and at most 50 times a second"},
        {R"({"length": 0.25, "wave": "sine", "from": 880, "vibrato": [5, 0]})",
         "vibrato: wobbles by more than 0 and at most 12 semitones"},
        {R"({"length": 0.25, "wave": "sine", "from": 880, "decay": 0})",
         "decay: must be more than 0 seconds (leave it out for notes that hold)"},
        {R"({"length": 0.25, "wave": "sine", "from": 880, "volume": 3})", "volume: must be from 0 to 1"},
        {R"({"tempo": 120, "voices": [{"wave": "square", "notes": [["C4", 0]]}]})",
         "voice 1 note 1: a note lasts more than 0 beats"},
        {R"({"tempo": 120, "voices": [{"wave": "organ", "notes": [["C4", 1]]}]})",
         "voice 1 wave: unknown wave \"organ\" (the waves are sine, square, triangle, sawtooth and noise)"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "volume": 2, "notes": [["C4", 1]]}]})",
         "voice 1 volume: must be from 0 to 1"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "notes": []}]})", "voice 1 notes: a voice needs at least one note"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "notes": [["C4", 2000]]}]})",
         "voice 1: lasts 1000 s; a sound clip lasts at most 600 s"},
        {R"({"tempo": 0, "voices": []})", "tempo: must be more than 0 beats per minute"},
        {R"({"tempo": 120, "voices": [], "loop": true})",
         "unknown key \"loop\" (the keys here are tempo, voices, arrangement)"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "loop": true, "notes": [["C4", 1]]}]})",
         "voice 1: unknown key \"loop\" (the keys here are wave, volume, decay, vibrato, repeat, notes, instrument, from)"},
        {R"({"tempo": 120, "voices": [{"wave": "sine", "instrument": "kazoo", "notes": [["C4", 1]]}]})",
         "voice 1 instrument: unknown instrument \"kazoo\" (the instruments are " + InstrumentNames() + ")"},
        {R"({"tempo": 120, "arrangement": {"handOver": 1, "leads": ["flute"]},
             "voices": [{"wave": "sine", "repeat": 2, "notes": [["C4", 1]]}, {"wave": "sine", "notes": [["C3", 2]]}]})",
         "voice 2: an arranged song's voices each play one verse as long as the tune's, as often"},
        {R"({"tempo": 120, "arrangement": {"handOver": 1.5, "leads": ["flute"]}, "voices": [{"wave": "sine", "notes": [["C4", 2]]}]})",
         "arrangement handOver: must be within the song's 1 s"},
        {R"({"tempo": 120, "arrangement": {"handOver": 1, "intro": 3, "leads": ["flute"]}, "voices": [{"wave": "sine", "notes": [["C4", 2]]}]})",
         "arrangement intro: is from 0 beats to a verse's"},
        {R"({"tempo": 120, "arrangement": {"handOver": 1, "leads": []}, "voices": [{"wave": "sine", "notes": [["C4", 2]]}]})",
         "arrangement leads: names at least one instrument"},
        {R"({"tempo": 120, "arrangement": {"handOver": 1, "leads": ["flute"], "lift": 13}, "voices": [{"wave": "sine", "notes": [["C4", 2]]}]})",
         "arrangement lift: is from 0 to 12 semitones"},
        {R"({"length": 0.25, "wave": "noise"})", "\"from\" is required"},
        {R"({"length": 0.25, "wave": "sine", "from": 880, "to": -5})",
         "to: a pitch in Hz must be more than 0 and at most 20000"},
        {R"({"length": "short", "wave": "sine", "from": 880})", "length: expected a number, got a string \"short\""},
        {R"({"notes": []})",
         "a sound clip is a tune ({\"tempo\": 120, \"voices\": [...]}) or an effect ({\"length\": 0.25, \"wave\": "
         "\"sine\", \"from\": 880})"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Every case overwrites the same file, so Load has to read it afresh each time round the
        // loop.
        reader->files["mem/audio/bad.json"] = cases[i].text;
        // This text stays if Load succeeds, so a file that is wrongly accepted shows up as a
        // mismatch with its case number.
        std::string error = "no error";
        try {
            (void)AudioClip::Load(assets, "bad");
        } catch (const AssetError& e) {
            error = e.what();
        }
        // The whole message is compared, so rewording any of them means changing the table. The
        // instrument list is the exception, as it comes from InstrumentNames().
        EXPECT_EQ(error, "mem/audio/bad.json: " + cases[i].error) << "case " << i;
    }
}

TEST(AudioClip, AnArrangedSongKeepsItsLengthAroundItsVersesAndLandsOnTheHandOver) {
    auto reader = std::make_shared<MemoryAssetReader>();
    Assets assets("mem", reader);
    // Three verses of 4 beats at 60 a minute: 12 s. The story hands over at 11 s.
    reader->files["mem/audio/song.json"] = R"({
      "tempo": 60,
      "arrangement": { "handOver": 11, "intro": 2, "introLead": "music box", "leads": ["flute", "clarinet"], "lift": 2,
                       "ending": { "chord": "C3+G3", "instrument": "strings" } },
      "voices": [
        { "wave": "square", "repeat": 3, "notes": [["C4", 1], ["-", 1], ["E4", 1], ["G4", 1]] },
        { "wave": "sine", "instrument": "acoustic bass", "repeat": 3, "notes": [["C2", 2], ["G2", 2]] },
        { "wave": "sine", "instrument": "piano", "from": 2, "repeat": 3, "notes": [["C3+E3", 4]] } ] })";
    auto clip = AudioClip::Load(assets, "song");
    EXPECT_FLOAT_EQ(clip->length, 12) << "the length the story is timed to";
    EXPECT_FLOAT_EQ(clip->handOver, 11);
    EXPECT_EQ(clip->verses, 3);
    // A written beat is 1 second at this tempo, but 14 beats have to fit into 11 seconds, so each
    // shrinks to about 0.786.
    const float beat = 11.0f / 14;  // 2 beats of intro and 12 of verses before the hand-over
    // The lift of 2 semitones multiplies a frequency by 2^(2/12), about 1.122.
    const float tone = std::pow(2.0f, 2.0f / 12);

    // intro, three leads, bass, chords, ending
    ASSERT_EQ(clip->voices.size(), 7u);
    const AudioVoice& intro = clip->voices[0];
    EXPECT_EQ(intro.program, FindInstrument("music box")->program);
    // A 2-beat intro takes the end of the 4-beat verse, E4 and G4, moved to start at 0.
    ASSERT_EQ(intro.notes.size(), 2u) << "the verse's last two beats";
    EXPECT_FLOAT_EQ(intro.notes[0].start, 0);
    EXPECT_NEAR(intro.notes[0].fromHz, *AudioClip::PitchHz("E4"), 1e-3);
    // Two leads serve three verses in turn, so the third verse goes back to the flute.
    const int leads[] = {FindInstrument("flute")->program, FindInstrument("clarinet")->program,
                         FindInstrument("flute")->program};
    for (int verse = 0; verse < 3; ++verse) {
        const AudioVoice& lead = clip->voices[static_cast<size_t>(1 + verse)];
        EXPECT_EQ(lead.program, leads[verse]) << verse;
        EXPECT_EQ(lead.wave, FindInstrument(verse == 1 ? "clarinet" : "flute")->wave) << "the oscillators change colour too";
        ASSERT_EQ(lead.notes.size(), 3u);
        // Each verse starts after the 2 intro beats and 4 beats for each verse before it: at beats
        // 2, 6 and 10, which is about 1.571, 4.714 and 7.857 seconds.
        EXPECT_NEAR(lead.notes[0].start, (2 + 4 * verse) * beat, 1e-4) << verse;
        EXPECT_NEAR(lead.notes[0].fromHz, *AudioClip::PitchHz("C4") * (verse == 2 ? tone : 1), 1e-2) << "the last verse is a tone up";
    }
    // The third lead's last note starts at beat 13 and lasts one beat, and 14 * 11/14 is 11.
    EXPECT_NEAR(clip->voices[3].notes.back().start + clip->voices[3].notes.back().duration, 11, 1e-4)
        << "the last verse ends on the hand-over";

    // Two notes in each of three verses make six. The intro adds one, G2, which fills the verse's
    // last two beats.
    EXPECT_EQ(clip->voices[4].notes.size(), 7u) << "the bass plays in the intro and every verse";
    // The voice is written with "from": 2, so it misses the intro and the first verse. Its
    // two-note chord then sounds in two verses, which makes four notes.
    ASSERT_EQ(clip->voices[5].notes.size(), 4u) << "the chords join in the second verse";
    EXPECT_NEAR(clip->voices[5].notes[0].start, 6 * beat, 1e-4);
    const AudioVoice& ending = clip->voices[6];
    ASSERT_EQ(ending.notes.size(), 2u);
    // The ending chord fills the second between the hand-over at 11 and the song's end at 12, so
    // the total length is unchanged.
    EXPECT_FLOAT_EQ(ending.notes[0].start, 11);
    EXPECT_FLOAT_EQ(ending.notes[0].duration, 1);
    EXPECT_NEAR(ending.notes[0].fromHz, *AudioClip::PitchHz("C3") * tone, 1e-2) << "the ending is in the lifted key";

    ASSERT_EQ(clip->sung.size(), 9u) << "the tune's notes of the three verses, rests left out";
    // Verses count from 0 here and each has three sung notes, so index 3 opens the second verse.
    // Index 4 is its E4, two beats later because of the rest between them. The intro adds nothing
    // to this list.
    EXPECT_EQ(clip->sung[3].verse, 1);
    EXPECT_NEAR(clip->sung[4].start, (6 + 2) * beat, 1e-4);
    EXPECT_TRUE(clip->HasInstruments());
}

}  // namespace
}  // namespace plimble
