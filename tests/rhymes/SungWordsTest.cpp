// The rhymes' words as their songs sing them: the word lit at a moment is the one sung then,
// the lines shown are the ones around it, and the parents' setting hides them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/Json.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "rhymes/SungWords.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

// The test turns a row into a time in the song, runs to it and compares both texts. A note is
// counted from the first note of its verse, so the same number means a different place in the clip
// for each verse.
struct Moment {
    const char* scene;
    int verse;        // of the song, from 0
    int note;         // sung in that verse, from 0; -1: the intro before the first verse
    // Compared letter for letter, with capitals and punctuation. One note can light two words at
    // once, as "It followed" does.
    const char* lit;  // the words lit, as shown
    // A " / " stands between two lines. The last line of a song has none after it and is shown
    // alone.
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Moment;
// without it a failure would print the struct's raw bytes.
void PrintTo(const Moment& m, std::ostream* out) { *out << m.scene << " verse " << m.verse << " note " << m.note; }

class SungWordsAt : public ::testing::TestWithParam<Moment> {};

// Runs the real scene frame by frame, because the words follow the song as it plays and there is
// no call here to jump to a moment.
TEST_P(SungWordsAt, LightTheWordSungThenInTheLinesAroundIt) {
    const Moment& m = GetParam();
    testing::TestWorld t(PLIMBLE_ASSETS_DIR);
    t->Scenes().LoadFileNow(std::string(PLIMBLE_ASSETS_DIR "/scenes/") + m.scene + ".json");
    auto words = t->FindComponents<SungWords>();
    ASSERT_EQ(words.size(), 1u);
    const SoundSource* song = words.front()->song->GetComponent<SoundSource>();
    ASSERT_TRUE(song && song->clip);
    const AudioClip& clip = *song->clip;
    // The middle of the note, or of the intro.
    double at = clip.sung.front().start / 2;
    if (m.note >= 0) {
        // Finds the first note of the verse, which relies on the notes being in verse order. For
        // verse 2, note 3, the index stops at the first note of verse 2 and the note taken is
        // three further on.
        int index = 0;
        while (clip.sung[static_cast<size_t>(index)].verse < m.verse) ++index;
        const SungNote& note = clip.sung[static_cast<size_t>(index + m.note)];
        // A note number too large for its verse lands in the next one; this stops the test before
        // it checks the wrong word.
        ASSERT_EQ(note.verse, m.verse);
        // The loop below ends on the first frame at or past this time, so it may overshoot by a
        // frame. Half the note is still left then, which keeps the same word lit.
        at = note.start + note.duration / 2;
    }
    t.Frame();
    while (song->PlayedSeconds() < at) t.Frame();
    EXPECT_EQ(words.front()->Lit(), m.lit);
    EXPECT_EQ(words.front()->Shown(), m.shown);
    // The panel must show in the intro too, when no word is lit yet.
    EXPECT_TRUE(words.front()->panel->ActiveInHierarchy());
}

// Words and notes do not match one to one: "Mary had a little lamb," has five words, but its last
// is note 6, the seventh. At "snow." the line after it already comes from the next stanza.
INSTANTIATE_TEST_SUITE_P(
    Rhymes, SungWordsAt,
    ::testing::Values(
        Moment{"RhymesMary", 0, -1, "", "Mary had a little lamb, / little lamb, little lamb,"},
        Moment{"RhymesMary", 0, 0, "Mary", "Mary had a little lamb, / little lamb, little lamb,"},
        Moment{"RhymesMary", 0, 6, "lamb,", "Mary had a little lamb, / little lamb, little lamb,"},
        Moment{"RhymesMary", 0, 25, "snow.", "fleece was white as snow. / Everywhere that Mary went,"},
        Moment{"RhymesMary", 2, 0, "It followed", "It followed her to school one day, / school one day, school one day,"},
        Moment{"RhymesMary", 7, 0, "Mary", "Mary had a little lamb, / little lamb, little lamb,"},
        Moment{"RhymesFarmerDell", 2, 3, "takes", "The wife takes the child, / the wife takes the child,"},
        Moment{"RhymesFarmerDell", 2, 4, "the", "The wife takes the child, / the wife takes the child,"},
        Moment{"RhymesABCSong", 1, 24, "W", "W X, Y and Z. / Now I know my A B Cs,"},
        Moment{"RhymesMcDonald", 3, 19, "horse,", "And on that farm he had a horse, / E-I-E-I-O!"},
        Moment{"RhymesTisket", 0, 0, "A-tisket,", "A-tisket, a-tasket, / a green and yellow basket,"},
        Moment{"RhymesTwinkle", 4, 41, "are!", "how I wonder what you are!"}),
    [](const ::testing::TestParamInfo<Moment>& moment) {
        // Test names may hold only letters, digits and underscores, so the minus of -1 cannot go
        // in: that row becomes RhymesMaryVerse0NoteIntro.
        return std::string(moment.param.scene) + "Verse" + std::to_string(moment.param.verse) + "Note" +
               (moment.param.note < 0 ? std::string("Intro") : std::to_string(moment.param.note));
    });

TEST(SungWords, ShowNothingOnceTheStoryHandsOver) {
    testing::TestWorld t(PLIMBLE_ASSETS_DIR);
    t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/RhymesMary.json");
    SungWords& words = *t->FindComponents<SungWords>().front();
    const SoundSource& song = *words.song->GetComponent<SoundSource>();
    // Time is read from the song itself, not from the world's clock, so the checks stay tied to
    // what is heard.
    t.Frame();
    while (song.PlayedSeconds() < song.clip->handOver - 0.1) t.Frame();
    // The last word stays lit up to the hand-over; 0.1 s before it is far enough that one frame of
    // overshoot cannot cross it.
    EXPECT_EQ(words.Lit(), "snow.") << "the eighth verse sings the first of the seven stanzas again";
    while (song.PlayedSeconds() < song.clip->handOver + 0.05) t.Frame();
    EXPECT_EQ(words.Shown(), "");
    // ActiveSelf asks about the panel alone, so a hidden parent would not satisfy this.
    EXPECT_FALSE(words.panel->ActiveSelf());
}

// Starts the program with a data folder of its own, so the setting is tested from the preferences
// file through to the state the run dumps.
class SungWordsSetting : public testing::HeadlessRun {
protected:
    // The SungWords fields and whether its panel shows, 20 s into Mary's song.
    std::pair<Json, bool> At20Seconds(const std::string& name, const char* preferences) {
        // The name keeps the two runs apart: each has its own folder, preferences and dump. The
        // folder must exist before the file is written into it.
        std::filesystem::create_directories(Path("data-" + name));
        Write("data-" + name + "/preferences.json", preferences);
        auto [code, err] = Run({"--headless", "--offline", "--scene", "RhymesMary", "--seconds", "20", "--data-dir",
                                Path("data-" + name), "--dump-state", "20:" + Path(name + ".json")});
        EXPECT_EQ(code, 0) << err;
        const Json dump = Json::parse(Read(Path(name + ".json")));
        Json fields;
        // Stays false if the dump has no such panel, so the run with words on also proves that the
        // path is right.
        bool isPanelShown = false;
        for (const Json& o : dump["objects"]) {
            if (o["path"] == "SungWords/Panel") isPanelShown = o["activeInHierarchy"].get<bool>();
            for (const Json& c : o["components"])
                if (c["type"] == "SungWords") fields = c["fields"];
        }
        return {fields, isPanelShown};
    }
};

TEST_F(SungWordsSetting, ThePreferenceHidesTheWords) {
    // These preferences leave "words" out, which shows that the words are on by default.
    const auto [on, isOnShown] = At20Seconds("on", R"({"music": true, "soundEffects": true})");
    EXPECT_TRUE(isOnShown);
    EXPECT_NE(on["shown"].get<std::string>(), "");
    const auto [off, isOffShown] = At20Seconds("off", R"({"music": true, "soundEffects": true, "words": false})");
    EXPECT_FALSE(isOffShown);
    // The component is still in the dump with the words off; its texts are empty, so more than the
    // panel is switched off.
    EXPECT_EQ(off["shown"].get<std::string>(), "");
    EXPECT_EQ(off["lit"].get<std::string>(), "");
}

}  // namespace
}  // namespace plimble
