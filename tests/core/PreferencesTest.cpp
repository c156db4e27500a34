// The settings panel: the music, sound-effects and words switches with the preferences file
// they are kept in, and the exit lock behind the grown-ups' hold.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/ScratchFolder.h"
#include "TestWorld.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/DataHelper.h"
#include "menus/ExitLockSwitch.h"
#include "menus/PressAndHoldPopUp.h"
#include "menus/SoundSwitch.h"
#include "menus/WordsSwitch.h"
#include "platform/input/PointerEvents.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/SceneObject.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace plimble::testing;

// Gives each test its own preferences file in a scratch folder, with a World whose data folder
// points there, so that Preferences and DataHelper read and write nothing of the player's.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() { world->GetServices().dataFolder = std::make_unique<DataFolder>(folder.Path()); }
    [[nodiscard]] std::string File() const { return folder.Path() + "/preferences.json"; }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a test calls Load.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    [[nodiscard]] const std::vector<std::string>& Log() { return world->GetLog().Lines(); }

    // Declared before the world, so it is destroyed after it and the folder outlasts whatever the
    // world still does with its files.
    ScratchFolder folder;
    TestWorld world{PLIMBLE_ASSETS_DIR};
};

// Each case plants something at the file's path and loads it. A missing file or key quietly keeps
// the default, which is on; a value of the wrong type or an unreadable file gives the defaults for
// every switch and one log line.
TEST_F(PreferencesTest, AFileIsReadAsItsSwitchesOrElseAsBothOnWithALine) {
    struct Case {
        // Printed as the trace when a case fails.
        const char* about;
        // Run inside the loop and not while the table is built, since the cases share one path.
        std::function<void()> plant;
        Preferences expect;
        bool isLogged;
    };
    // For example, { "soundEffects": false, "theme": 2 } gives {true, false}: music is absent and
    // stays on, and the unknown key is ignored without a line.
    const std::vector<Case> cases = {
        {"no file: the first launch", [] {}, {}, false},
        {"both given", [&] { Write(R"({ "music": false, "soundEffects": false })"); }, {false, false}, false},
        {"one given, a key of a later version beside it", [&] { Write(R"({ "soundEffects": false, "theme": 2 })"); },
         {true, false}, false},
        {"the words switched off", [&] { Write(R"({ "music": true, "soundEffects": true, "words": false })"); },
         {true, true, false}, false},
        {"a string for the words", [&] { Write(R"({ "words": "no" })"); }, {}, true},
        {"a number for a switch", [&] { Write(R"({ "music": 0 })"); }, {}, true},
        {"a text for a switch", [&] { Write(R"({ "music": "secret" })"); }, {}, true},
        {"not JSON", [&] { Write("music=secret"); }, {}, true},
        {"a list", [&] { Write(R"([false, "secret"])"); }, {}, true},
        {"a folder in its place", [&] { fs::create_directory(File()); }, {}, true},
        // A link could lead to any file of the player's; it is not followed.
        {"a link to a good file",
         [&] {
             // The target is itself a readable file with music off, so following the link would
             // show up as {false, true} instead of the defaults.
             std::ofstream(folder.Path("other.json")) << R"({ "music": false, "secret": 1 })";
             fs::create_symlink(folder.Path("other.json"), File());
         },
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        // Clears what the last case left, which may be a folder, and does nothing when the path is
        // empty. For a link it removes the link and not its target.
        fs::remove_all(File());
        world->GetLog().ClearLines();
        c.plant();
        EXPECT_EQ(Preferences::Load(), c.expect);
        if (c.isLogged) {
            // ElementsAre with one matcher demands exactly one line. The time is 0.000 because no
            // frame has run in this test.
            EXPECT_THAT(Log(), ElementsAre(StartsWith("0.000 [preferences] preferences.json could not be read (")));
            // The unreadable files above contain the word "secret" in several places, so a message
            // that quoted a value or the raw text would be caught here.
            EXPECT_THAT(Log(), Each(Not(HasSubstr("secret")))) << "no line quotes what the file holds";
        } else {
            EXPECT_THAT(Log(), IsEmpty());
        }
    }
}

TEST_F(PreferencesTest, WhatIsSavedIsReadBack) {
    // The saves go to the same file one after another, so each must replace the last: after {true,
    // true, false}, the default has to bring the words back on.
    for (const Preferences p : {Preferences{false, true}, Preferences{true, false}, Preferences{true, true, false}, Preferences{}}) {
        Preferences::Save(p);
        // Load follows Save with no frame or flush between, so a saved choice has to be visible to
        // the very next read.
        EXPECT_EQ(Preferences::Load(), p);
    }
}

// The stored choice is applied when the game starts; the switch flips the World's sound at
// once, keeps the choice for the next launch, and shows its state whenever the panel opens.
TEST_F(PreferencesTest, TheStoredChoiceAppliesAtStartAndTheSwitchFlipsKeepsAndShowsIt) {
    // Planted before the first scene loads, because the stored choice is taken up as the game
    // starts.
    Write(R"({ "music": false })");
    world->Scenes().LoadCatalogue();
    world->Scenes().LoadNow(0);
    world.Frame();
    ASSERT_TRUE(GameManager::instance);
    const AudioMix& mix = *world->GetServices().mix;
    EXPECT_FALSE(mix.IsOn(SoundChannel::Music));
    EXPECT_TRUE(mix.IsOn(SoundChannel::Effects));

    SceneObject& panel = world->CreateObject("Panel");
    SceneObject& on = world->CreateObject("On", &panel);
    SceneObject& off = world->CreateObject("Off", &panel);
    // The switch is added while the panel is inactive so that its two pictures are set before it
    // first shows its state. Activating the panel then stands for the player opening it.
    panel.SetActive(false);
    auto& music = panel.AddComponent<SoundSwitch>();
    music.onPicture = &on;
    music.offPicture = &off;
    panel.SetActive(true);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());

    music.Toggle();
    EXPECT_TRUE(mix.IsOn(SoundChannel::Music));
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    // Music was the one switch stored as off, so turning it on leaves the file equal to the
    // defaults.
    EXPECT_EQ(Preferences::Load(), Preferences{});
    // The same component is pointed at the other channel, which shows that it flips and stores
    // just the channel it is set to: music stays on in the file.
    music.channel = SoundChannel::Effects;
    music.Toggle();
    EXPECT_FALSE(mix.IsOn(SoundChannel::Effects));
    EXPECT_EQ(Preferences::Load(), (Preferences{true, false}));

    SceneObject& wordsOn = world->CreateObject("WordsOn", &panel);
    SceneObject& wordsOff = world->CreateObject("WordsOff", &panel);
    // Hidden again for the same reason as before: the words switch needs its pictures before the
    // panel opens.
    panel.SetActive(false);
    auto& words = panel.AddComponent<WordsSwitch>();
    words.onPicture = &wordsOn;
    words.offPicture = &wordsOff;
    panel.SetActive(true);
    EXPECT_TRUE(wordsOn.ActiveSelf());
    EXPECT_FALSE(wordsOff.ActiveSelf());
    words.Toggle();
    // Unlike the sound switches, this choice is checked in the game manager's preferences, not in
    // the audio mix.
    EXPECT_FALSE(GameManager::instance->preferences.words);
    EXPECT_FALSE(wordsOn.ActiveSelf());
    EXPECT_TRUE(wordsOff.ActiveSelf());
    EXPECT_EQ(Preferences::Load(), (Preferences{true, false, false})) << "kept beside the sound switches";
}

// The lock flips only after the grown-ups' hold, is saved at once, and leaves the settings
// panel modal as it was.
TEST_F(PreferencesTest, TheExitLockFlipsAfterTheHoldAndIsKept) {
    world->Scenes().LoadCatalogue();
    world->Scenes().LoadNow(0);
    world.Frame();
    GameManager& controller = *GameManager::instance;
    // The panel is opened directly, without its button, so the test also has to block taps itself.
    world->Find("Settings")->SetActive(true);
    GameManager::BlockTaps(true);  // as the settings button leaves it
    auto* lock = world->Find("Settings/Panel/ExitLock")->GetComponent<ExitLockSwitch>();
    ASSERT_NE(lock, nullptr);
    PointerEvent tap;
    tap.clickCount = 1;
    lock->OnTap(tap);
    world.Frame();
    EXPECT_FALSE(controller.gameData->isChildLockOff) << "a tap alone opens the popup and flips nothing";
    std::vector<PressAndHoldPopUp*> holds = world->FindComponents<PressAndHoldPopUp>();
    // Also guards the access to the first element below.
    ASSERT_EQ(holds.size(), 1u);

    // Ends the hold directly instead of holding a pointer down for its full time.
    holds[0]->TimeFinish();
    world.Frame();
    EXPECT_TRUE(controller.gameData->isChildLockOff);
    // Read afresh from the data folder, not from the controller's copy, so a flip kept only in
    // memory would fail.
    EXPECT_TRUE(DataHelper::Load().isChildLockOff) << "kept in the record at once";
    EXPECT_TRUE(world->FindComponents<PressAndHoldPopUp>().empty());
    // Closing the popup must not lift the block that was in place before it opened.
    EXPECT_TRUE(GameManager::TapsBlocked()) << "the settings panel is still up";
    EXPECT_FALSE(world->Find("Settings/Panel/ExitLock/Locked")->ActiveSelf());
    EXPECT_TRUE(world->Find("Settings/Panel/ExitLock/Unlocked")->ActiveSelf());
}

}  // namespace
}  // namespace plimble
