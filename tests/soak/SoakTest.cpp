// The monkey soak's parts: its touch screen, the invariants it holds the game to (each shown
// catching the fault it is there for, on the real game), and a minute of the whole soak.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/CommandLine.h"
#include "game/Game.h"
#include "runner/GameSetup.h"
#include "Invariants.h"
#include "Soak.h"
#include "TouchScreen.h"
#include "core/GameManager.h"
#include "core/nrbf/GameDataNrbf.h"
#include "games/SceneManagerPuzzle.h"
#include "menus/MenuScroll.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/DurableFile.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

using soak::Invariants;
using soak::Stroke;
using soak::TouchScreen;

TEST(SoakTouchScreen, FingersComeDownMoveAndLiftAsAScreenReportsThem) {
    constexpr double kFrameSeconds = 1.0 / 60;
    TouchScreen screen;
    Input input;
    // A tap shorter than a frame, a swipe, and a finger the system takes away.
    ASSERT_TRUE(screen.Add({{0, 0.001, {10, 10}, {10, 10}, false}}));
    // Strokes from several Add calls run side by side. The first one here shares frame 0 with the
    // tap and gets id 1; the other starts a frame later and gets id 2, as the tap still holds id 0
    // in the frame that reports its end.
    ASSERT_TRUE(screen.Add({{0, 2 * kFrameSeconds, {100, 50}, {300, 50}, false},
                            {kFrameSeconds, 3 * kFrameSeconds, {500, 500}, {500, 500}, true}}));
    struct Expected {
        std::vector<Touch> touches;
        // The mouse follows the first finger alone: it is pressed and held in frame 0, and let go
        // in frame 1 when finger 0 lifts, though two others are still down.
        bool mouseHeld, mousePressed;
    };
    // The tap lasts 0.001 s, yet it is reported as Began in one frame and Ended in the next, so
    // the game cannot miss it. The swipe covers 200 units in two frames, which puts it at x = 200
    // in frame 1. The last stroke ends as Cancelled because its flag is set.
    const Expected frames[] = {
        {{{0, {10, 10}, TouchPhase::Began}, {1, {100, 50}, TouchPhase::Began}}, true, true},
        {{{0, {10, 10}, TouchPhase::Ended}, {1, {200, 50}, TouchPhase::Moved}, {2, {500, 500}, TouchPhase::Began}},
         false,
         false},
        {{{1, {300, 50}, TouchPhase::Ended}, {2, {500, 500}, TouchPhase::Stationary}}, false, false},
        {{{2, {500, 500}, TouchPhase::Cancelled}}, false, false},
        {{}, false, false},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        // Step takes the time since the start, not the time since the last step.
        screen.Step(static_cast<double>(f) * kFrameSeconds, input);
        const std::vector<Touch>& got = input.Touches();
        ASSERT_EQ(got.size(), frames[f].touches.size()) << "frame " << f;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].fingerId, frames[f].touches[i].fingerId) << "frame " << f;
            EXPECT_EQ(got[i].phase, frames[f].touches[i].phase) << "frame " << f;
            EXPECT_FLOAT_EQ(got[i].position.x, frames[f].touches[i].position.x) << "frame " << f;
        }
        EXPECT_EQ(input.MouseButtonHeld(), frames[f].mouseHeld) << "frame " << f;
        EXPECT_EQ(input.MouseButtonPressedThisFrame(), frames[f].mousePressed) << "frame " << f;
    }
    EXPECT_TRUE(screen.IsIdle());
    // A freed id is taken again, the lowest first.
    ASSERT_TRUE(screen.Add({{1, 2, {1, 1}, {1, 1}, false}}));
    // Every earlier finger has lifted by now, so id 0 is free for the new one.
    screen.Step(1, input);
    EXPECT_EQ(input.Touches().at(0).fingerId, 0);
}

TEST(SoakTouchScreen, NoMoreFingersThanAScreenTracks) {
    TouchScreen screen;
    // Two lots of five make ten fingers, which are accepted; the eleventh is refused by a false
    // return, even though it comes in a call of its own.
    const std::vector<Stroke> five(5, Stroke{0, 1, {1, 1}, {1, 1}, false});
    EXPECT_TRUE(screen.Add(five));
    EXPECT_TRUE(screen.Add(five));
    EXPECT_FALSE(screen.Add({Stroke{0, 1, {1, 1}, {1, 1}, false}}));
}

// The game on its home screen, as the soak runs it, with the soak's invariants watching.
class GameAtHome {
public:
    // The order in the body matters: components are registered before a scene is loaded, the log
    // sink is set before the load so that its lines reach the checks too, and AtLaunch sees the
    // home scene before its first frame.
    GameAtHome() : world_(1), setup_(world_, Settings(folder_.Path())), checks(folder_.Path()) {
        game::RegisterAllComponents();
        world_.GetLog().SetConsoleSink([](const std::string&) {});
        world_.GetLog().SetSink([this](const std::string& line) { checks.OnLogLine(line); });
        world_.Scenes().LoadCatalogue();
        world_.Scenes().LoadNow(0);
        checks.AtLaunch(world_);
        Frame();
    }
    // The flag is static and outlives this world, so a test that leaves it false would otherwise
    // spoil the next game.
    ~GameAtHome() { MenuScroll::enableButtonTouch = true; }
    World& world() { return world_; }
    [[nodiscard]] std::string Folder() const { return folder_.Path(); }

    void Frame() {
        // The time is worked out from the frame count instead of being summed up, so rounding
        // errors do not pile up over a long run.
        world_.RunFrame(static_cast<double>(frame_) / 60, 1.0f / 60);
        ++frame_;
        checks.AfterFrame(world_);
    }
    void RunFor(double seconds) {
        // The fraction of a frame is dropped: 4.9 seconds are 294 frames.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) Frame();
    }
    // Goes to `scene` as the game's controls do; true once it is live.
    bool GoTo(const char* scene) {
        const int index = world_.Scenes().IndexOf(scene);
        game::GoToScene(world_, index);
        // The change of scene needs frames to go through, and every one of them is checked. After
        // 600 frames, ten seconds of game time, the wait gives up and GoTo returns false.
        for (int f = 0; f < 600 && world_.Scenes().Active().index != index; ++f) Frame();
        return world_.Scenes().Active().index == index;
    }

private:
    // Static because the constructor calls it while the members are still being set up. The data
    // folder is the one the checks are given, so they read the very files this game saves.
    static Options Settings(const std::string& folder) {
        Options options;
        options.headless = true;
        options.offline = true;
        options.dataDir = folder;
        options.logFile = "/dev/null";
        return options;
    }

    // Must stay above setup_ and checks: members are built in the order of their declaration, and
    // both take this folder's path.
    testing::ScratchFolder folder_;
    World world_;
    GameSetup setup_;
    long long frame_ = 0;

public:
    Invariants checks;
};

TEST(SoakInvariants, TapsLeftBlockedWithNothingUpAreCaughtAfterFiveSeconds) {
    GameAtHome game;
    GameManager::BlockTaps(true);
    game.RunFor(4.9);
    EXPECT_FALSE(game.checks.IsBroken()) << game.checks.Failure();
    // 18 more frames make 312 in all, or 5.2 seconds, just past the limit.
    game.RunFor(0.3);
    EXPECT_TRUE(game.checks.IsBroken());
    EXPECT_NE(game.checks.Failure().find("disableClickOnScreen"), std::string::npos) << game.checks.Failure();
}

TEST(SoakInvariants, TapsBlockedUnderAnOpenPanelAreRight) {
    GameAtHome game;
    game.world().Find("Settings")->SetActive(true);
    GameManager::BlockTaps(true);
    // Well past the five seconds after which the same block with no panel up is reported.
    game.RunFor(8);
    EXPECT_FALSE(game.checks.IsBroken()) << game.checks.Failure();
}

TEST(SoakInvariants, MenuButtonsLeftBlockedOutsideAMenuAreCaught) {
    GameAtHome game;
    ASSERT_TRUE(game.GoTo("MenuRhymes"));
    MenuScroll::enableButtonTouch = false;
    game.Frame();
    EXPECT_FALSE(game.checks.IsBroken()) << "in a menu it is the scroller's";
    // Set back before leaving, because GoTo checks every frame on the way and the flag must not be
    // false once the home screen is live.
    MenuScroll::enableButtonTouch = true;
    ASSERT_TRUE(game.GoTo("MainScene"));
    MenuScroll::enableButtonTouch = false;
    // One frame is enough: this rule has no grace period like the one for blocked taps.
    game.Frame();
    EXPECT_NE(game.checks.Failure().find("enableButtonTouch is false in MainScene"), std::string::npos)
        << game.checks.Failure();
}

TEST(SoakInvariants, SavedFilesThatDoNotReadBackAsTheGameHoldsThemAreCaught) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* said;
    };
    // A well-formed record with a play count the fresh game does not have, so it reads without
    // error and only the comparison can catch it.
    GameData other;
    other.timesPlayed = 41;
    const std::vector<uint8_t> otherRecord = GameDataNrbf::Write(other, kGameRecordLibrary);
    // Each file is tried in two ways: with bytes that cannot be read, and with readable ones that
    // differ from what the game holds. A number where a boolean belongs, as in "music": 1, counts
    // as unreadable.
    const Case cases[] = {
        {"savedGame.dat", "not a record", "savedGame.dat cannot be read"},
        {"savedGame.dat", std::string(otherRecord.begin(), otherRecord.end()), "savedGame.dat holds"},
        {"preferences.json", R"({ "music": 1, "soundEffects": true })", "preferences.json cannot be read"},
        {"preferences.json", R"({ "music": false, "soundEffects": true })", "preferences.json holds"},
    };
    for (const Case& c : cases) {
        // A new game and folder for each case, so one case's damage and failure do not carry over.
        GameAtHome game;
        game.Frame();
        ASSERT_FALSE(game.checks.IsBroken()) << game.checks.Failure();
        // Written behind the game's back: the file changes while the game's own state stays as it
        // was.
        DurableFile::Replace(game.Folder() + "/" + c.file,
                             std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        game.Frame();
        EXPECT_NE(game.checks.Failure().find(c.said), std::string::npos) << c.said << ": " << game.checks.Failure();
    }
}

TEST(SoakInvariants, ObjectsLeftBehindOnTheWayHomeAreCaught) {
    GameAtHome game;
    ASSERT_TRUE(game.GoTo("PuzzlesMary"));
    ASSERT_TRUE(game.GoTo("MainScene"));
    // The first trip leaves nothing behind and must pass, which shows that the failure after the
    // second comes from the added object.
    game.checks.AtHomeReturn(game.world());
    game.Frame();
    EXPECT_FALSE(game.checks.IsBroken()) << "the puzzle service the home screen removes is no leak: "
                                         << game.checks.Failure();
    ASSERT_TRUE(game.GoTo("PuzzlesMary"));
    // Hung under the puzzle service, so it comes home along with it.
    game.world().CreateObject("Gathered", &SceneManagerPuzzle::instance->Object());
    ASSERT_TRUE(game.GoTo("MainScene"));
    game.checks.AtHomeReturn(game.world());
    EXPECT_NE(game.checks.Failure().find("the puzzle service comes home with"), std::string::npos)
        << game.checks.Failure();
}

TEST(SoakInvariants, AnObjectThatSurvivesEveryChangeIsALeak) {
    GameAtHome game;
    ASSERT_TRUE(game.GoTo("MenuRhymes"));
    // Marked to survive, it outlives the scene it was made in. It does not hang under the puzzle
    // service, so the count of live objects has to give it away.
    game.world().MarkSurvive(game.world().CreateObject("Leak"));
    ASSERT_TRUE(game.GoTo("MainScene"));
    game.checks.AtHomeReturn(game.world());
    EXPECT_NE(game.checks.Failure().find("live objects"), std::string::npos) << game.checks.Failure();
}

TEST(SoakInvariants, AnEngineErrorInTheLogIsCaught) {
    // No game is needed here: the lines go straight to the checks.
    const testing::ScratchFolder folder;
    Invariants checks(folder.Path());
    checks.OnLogLine("3.500 [engine] warning: a scene goes live late");
    checks.OnLogLine("3.500 Song End");
    EXPECT_FALSE(checks.IsBroken());
    // The engine's tag alone does not break the run, as the warning above shows; it takes an
    // error.
    checks.OnLogLine("4.000 [engine] error: scenes/RhymesMary.json: no object at Bus/Mary");
    EXPECT_TRUE(checks.IsBroken());
}

TEST(Soak, AMinuteOfPlayHoldsEveryInvariant) {
    game::RegisterAllComponents();
    const testing::ScratchFolder folder;
    soak::Soak run(3, 60, folder.Path());
    // Run returns 0 when nothing broke; otherwise Failure says what did.
    EXPECT_EQ(run.Run(), 0) << run.Failure();
}

}  // namespace
}  // namespace plimble
