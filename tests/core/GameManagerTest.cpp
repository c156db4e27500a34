// The app controller on the game's own home screen: the record it starts with, the one
// controller that survives a return home, going home and quitting, the notification panel,
// scene changes asked for from outside, and a whole headless run that is left by its exit
// button with the record saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "app/Runner.h"
#include "TestWorld.h"
#include "core/DataHelper.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/SceneManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/Json.h"
#include "platform/content/SceneFile.h"
#include "platform/services/AppQuit.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableWriter.h"
#include "testing/FakeAdSdk.h"
#include "testing/HeadlessRun.h"
#include "testing/ScratchFolder.h"
#include "platform/services/Services.h"
#include "menus/TouchAdButton.h"
#include "menus/TouchMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using testing::TestWorld;

// The timing checks step one of these to either side of a deadline, because a change can only show
// on a frame boundary.
constexpr double kFrame = 1.0 / 60;  // seconds, the test world's frame

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        t->GetServices().dataFolder = std::make_unique<DataFolder>(data_.Path());
        t->Scenes().LoadCatalogue();
    }
    void TearDown() override {
        t->GetServices().writer->Flush();  // no save still writing into the folder
    }

    // The home screen as the game starts it: loaded before any frame, then its first frame.
    GameManager& StartHome() {
        t->Scenes().LoadNow(0);
        t.Frame();
        return *GameManager::instance;
    }
    // Runs frames until the scene is active; false if that takes more than `limit` seconds.
    bool RunUntilScene(SceneIndex scene, double limit = 2.0) {
        const double end = t.Time() + limit;
        while (t->Scenes().Active().index != static_cast<int>(scene)) {
            if (t.Time() > end) return false;
            t.Frame();
        }
        return true;
    }
    // Once the writer has done the saves asked for.
    bool IsSaved() {
        const fs::path file = data_.Folder() / "savedGame.dat";
        t->GetServices().writer->WaitFor(file.string());
        return fs::exists(file);
    }
    size_t CountConsole(const std::string& message) {
        size_t n = 0;
        for (const auto& line : t->GetLog().ConsoleLines())
            if (line == message) ++n;
        return n;
    }
    size_t CountLog(const std::string& message) {
        size_t n = 0;
        for (const auto& line : t->GetLog().Lines())
            if (line.ends_with(" " + message)) ++n;
        return n;
    }

    TestWorld t{PLIMBLE_ASSETS_DIR};
    testing::ScratchFolder data_;
};

TEST_F(GameManagerTest, SceneIndexNamesTheCatalogueScenesByBuildNumber) {
    const auto& catalogue = t->Scenes().Catalogue();
    ASSERT_EQ(catalogue.size(), 21u);
    for (const auto& [name, value] : EnumNames<SceneIndex>::values) {
        // A scene's kind follows its name, so a scene added out of its kind's range shows here.
        const std::string_view sceneName = name;
        EXPECT_EQ(IsRhyme(value), sceneName.starts_with("Rhymes")) << name;
        EXPECT_EQ(IsPuzzle(value), sceneName.starts_with("Puzzles")) << name;
        if (value == SceneIndex::Z_NoScene) continue;
        EXPECT_EQ(catalogue.at(static_cast<size_t>(value)), name);
    }
    EXPECT_EQ(static_cast<int>(SceneIndex::PuzzlesABCSong), 20);
    EXPECT_EQ(static_cast<int>(SceneIndex::PuzzlesYankee), 19);
    EXPECT_TRUE(t->Scenes().FileOf(static_cast<int>(SceneIndex::Z_NoScene)).empty());
}

// The tap block is the controller's: one set while there is none is dropped, and it goes with
// the controller, so no reader can find the screen covered by a dialog nobody owns.
TEST(TapBlock, BelongsToTheControllerAndIsOffWithoutOne) {
    TestWorld t;
    ASSERT_FALSE(GameManager::instance);
    GameManager::BlockTaps(true);
    EXPECT_FALSE(GameManager::TapsBlocked());
    SceneObject& object = t->CreateObject("GameManager");
    object.AddComponent<GameManager>();
    EXPECT_FALSE(GameManager::TapsBlocked()) << "the block asked for before the controller came";
    GameManager::BlockTaps(true);
    EXPECT_TRUE(GameManager::TapsBlocked());
    t->DestroyNow(object);
    EXPECT_FALSE(GameManager::TapsBlocked());
}

TEST_F(GameManagerTest, FirstLaunchStartsOnTheHomeScreenWithAFreshRecord) {
    GameManager::level = SceneIndex::RhymesMary;  // as a previous run in this process left it
    t->Scenes().LoadNow(0);
    ASSERT_TRUE(GameManager::instance);
    GameManager& controller = *GameManager::instance;
    EXPECT_EQ(*controller.gameData, GameData{});
    EXPECT_EQ(GameManager::level, SceneIndex::MainScene);
    EXPECT_TRUE(controller.Object().Survives());

    GameManager::BlockTaps(true);
    t.Frame();
    EXPECT_FALSE(GameManager::TapsBlocked());
    EXPECT_EQ(CountConsole("data folder: " + data_.Path()), 1u) << "the data folder is shown before the first frame";
    // The controller's own sound, not the close sound on its child.
    EXPECT_EQ(controller.gameOpenSound, controller.Object().GetComponent<SoundSource>());
    ASSERT_TRUE(controller.closeSound);
    EXPECT_EQ(controller.closeSound->Object().Name(), "CloseSound");
    // The home screen counts the launch and saves the count at once.
    EXPECT_TRUE(IsSaved());
    EXPECT_EQ(controller.gameData->timesPlayed, 1);
}

TEST_F(GameManagerTest, ALaunchTakesTheSavedRecord) {
    GameData saved;
    saved.timesPlayed = 4;
    saved.isRateUsNever = true;
    saved.inHouseAdURL = "market://details?id=com.example.other";
    DataHelper::Save(saved);
    t->Scenes().LoadNow(0);
    EXPECT_EQ(*GameManager::instance->gameData, saved);
}

TEST_F(GameManagerTest, ReturningHomeKeepsTheFirstControllerWithItsRecord) {
    GameManager& first = StartHome();
    std::shared_ptr<GameData> record = first.gameData;
    record->timesPlayed = 7;

    first.LoadLevel(SceneIndex::RhymesMary);
    ASSERT_TRUE(RunUntilScene(SceneIndex::RhymesMary));
    ASSERT_EQ(t->Find("GameManager"), &first.Object()) << "the controller survives the scene change";

    first.LoadLevel(SceneIndex::MainScene);
    ASSERT_TRUE(RunUntilScene(SceneIndex::MainScene));
    t.Frame();  // the second controller is destroyed at the end of the frame it came in

    std::vector<GameManager*> controllers = t->FindComponents<GameManager>(true);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0], &first);
    EXPECT_EQ(GameManager::instance, &first);
    EXPECT_EQ(first.gameData, record);
    EXPECT_EQ(first.gameData->timesPlayed, 7);
    EXPECT_EQ(GameManager::level, SceneIndex::MainScene);
    EXPECT_EQ(CountConsole("data folder: " + data_.Path()), 1u) << "the second controller never started";
    EXPECT_TRUE(first.closeSound) << "the first controller's own child is its close sound";

    // The reloaded home screen's buttons reach the live controllers, not the copies a reload
    // brings: the settings button opens the panel through the new director.
    Button* settings = t->Find("Canvas/SettingsButton")->GetComponent<Button>();
    ASSERT_TRUE(settings && !settings->onPress.empty());
    for (const OperationBinding& binding : settings->onPress) EXPECT_TRUE(binding.Invoke());
    EXPECT_TRUE(t->Find("Settings")->ActiveSelf());
    EXPECT_TRUE(GameManager::TapsBlocked());
}

TEST_F(GameManagerTest, WithoutAnAdComponentTheAdStepsAreSkipped) {
    auto ads = std::make_unique<FakeAdSdk>();
    // Taken before the pointer is moved. The move passes on ownership but leaves the object where
    // it is, so the reference stays good for as long as the services hold it.
    const FakeAdSdk& sdk = *ads;
    t->GetServices().ads = std::move(ads);
    // A controller alone on its object, as the home scene's has the ad component beside it.
    GameManager& controller = t->CreateObject("GameManager").AddComponent<GameManager>();
    // A controller added in code has no scene file to fill in its fields, so the prefab for the
    // loading overlay is given by hand before LoadLevel is called.
    controller.sceneLoaderPrefab = t->GetServices().assets->Get<Template>("SceneLoaderPrefab");
    t.Frame();

    controller.ShowBanner();
    controller.HideBanner();
    controller.ShowInterstitial();
    // MenuRhymes is a target that asks for an interstitial when the ad component is there.
    controller.LoadLevel(SceneIndex::MenuRhymes);
    EXPECT_EQ(GameManager::level, SceneIndex::MenuRhymes);
    EXPECT_TRUE(RunUntilScene(SceneIndex::MenuRhymes));
    // Checked after the scene change has finished, so a call made at any point on the way would be
    // recorded by now.
    EXPECT_TRUE(sdk.Calls().empty());
}

TEST_F(GameManagerTest, ExitGoesHomeFromARhymeAndSavesAndQuitsOnlyFromHome) {
    GameManager& controller = StartHome();
    // In memory only; the file still holds the count of this launch, which is 1. Loading the file
    // therefore shows whether a later step saved.
    controller.gameData->timesPlayed = 42;
    controller.LoadLevel(SceneIndex::RhymesMary);
    ASSERT_TRUE(RunUntilScene(SceneIndex::RhymesMary));

    // Away from home, Exit acts as a change to the home scene. The level is updated at once, while
    // the scene itself follows some frames later, so the test waits for it before the second Exit.
    controller.Exit();
    EXPECT_EQ(GameManager::level, SceneIndex::MainScene);
    EXPECT_FALSE(t->GetServices().quit->Requested());
    EXPECT_NE(DataHelper::Load().timesPlayed, 42) << "leaving a rhyme does not save";
    ASSERT_TRUE(RunUntilScene(SceneIndex::MainScene));

    controller.Exit();
    EXPECT_TRUE(t->GetServices().quit->Requested());
    EXPECT_EQ(CountLog("[system] quit"), 1u);
    ASSERT_TRUE(IsSaved());
    // The whole record is compared, so the saved file must match the memory in every member, the
    // 42 included.
    EXPECT_EQ(DataHelper::Load(), *controller.gameData);
}

// Counting from the first message, the second comes at 1 second and the panel hides at 3. The
// second text is thus shown for two seconds, because a new message does not extend the time.
TEST_F(GameManagerTest, ASecondMessageReplacesTheTextAndTheFirstHidesThePanel) {
    GameManager& controller = StartHome();
    SceneObject* panel = t->Find("Notification/Panel");
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->ActiveSelf());
    const double first = t.Time();

    controller.ShowMessage("Hello");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetComponentInChildren<Text>()->text, "Hello");
    EXPECT_TRUE(controller.gameOpenSound->IsPlaying());

    t.RunUntil(first + 1);
    controller.ShowMessage("Again");
    EXPECT_EQ(panel->GetComponentInChildren<Text>()->text, "Again");

    // One frame before and one after the three-second mark, so the check does not hang on which
    // side of the mark a frame falls.
    t.RunUntil(first + 3 - kFrame);
    EXPECT_TRUE(panel->ActiveSelf());
    t.RunUntil(first + 3 + kFrame);
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden three seconds after the first message";
    // Four seconds is when three seconds from the second message are up; the panel must still be
    // hidden then.
    t.RunUntil(first + 4 + kFrame);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(GameManagerTest, AMessageWithNoNotificationInTheSceneDoesNothing) {
    GameManager& controller = StartHome();
    // The controller survives the load, so the reference stays valid while the home screen's panel
    // is gone.
    t->Scenes().LoadNow(static_cast<int>(SceneIndex::RhymesMary));
    controller.ShowMessage("Hello");
    // Runs past the three seconds after which a panel would be hidden, so that an error in the
    // delayed part would be caught as well as one in the call itself.
    t.RunUntil(t.Time() + 4);
    EXPECT_TRUE(t->FirstError().empty());
}

TEST_F(GameManagerTest, GoToSceneGoesThroughTheControllerWhenOneLives) {
    StartHome();
    game::GoToScene(t.world(), static_cast<int>(SceneIndex::RhymesMary));
    EXPECT_EQ(GameManager::level, SceneIndex::RhymesMary);
    // No frame has run since the call, so both the new level and the overlay must be set within
    // GoToScene itself.
    EXPECT_TRUE(t->Find("SceneLoader")) << "the loading overlay is in the outgoing scene";
    EXPECT_TRUE(RunUntilScene(SceneIndex::RhymesMary));

    // A scene without a controller is left by the scene manager itself, at once.
    t->DestroyNow(GameManager::instance->Object());
    game::GoToScene(t.world(), static_cast<int>(SceneIndex::MenuPuzzles));
    // The tight limit of five frames, about 0.08 seconds, is the point of this check: the default
    // two seconds would also accept the slower route through the overlay.
    EXPECT_TRUE(RunUntilScene(SceneIndex::MenuPuzzles, 5 * kFrame));
}

// Each menu holds a tile for each of its nine scenes, in catalogue order, and the ad tile
// last; a tap on a tile opens its scene.
TEST_F(GameManagerTest, EachMenuHasATileForEachOfItsScenesInCatalogueOrder) {
    GameManager& controller = StartHome();
    for (SceneIndex menu : {SceneIndex::MenuRhymes, SceneIndex::MenuPuzzles}) {
        controller.LoadLevel(menu);
        ASSERT_TRUE(RunUntilScene(menu));
        const SceneObject* row = t->Find("Menu");
        ASSERT_TRUE(row);
        ASSERT_EQ(row->ChildCount(), 10u);
        // The puzzles do not start with the ABC song as the rhymes do: PuzzlesABCSong has number
        // 20, the last in the catalogue. The nine puzzles therefore run from PuzzlesTwinkle, 12,
        // up to 20.
        const int first = menu == SceneIndex::MenuRhymes ? static_cast<int>(SceneIndex::RhymesABCSong)
                                                         : static_cast<int>(SceneIndex::PuzzlesTwinkle);
        std::vector<int> scenes;
        for (size_t i = 0; i < 9; ++i) scenes.push_back(static_cast<int>(row->Child(i)->GetComponent<TouchMenu>()->sceneIndex));
        std::vector<int> wanted;
        for (int k = 0; k < 9; ++k) wanted.push_back(first + k);
        // Compares whole lists, so one tile out of place shows both orders in the failure message.
        EXPECT_EQ(scenes, wanted);
        EXPECT_NE(row->Child(9)->GetComponent<TouchAdButton>(), nullptr);
        // A tap on each tile opens its scene.
        for (int k = 0; k < 9; ++k) {
            PointerEvent tap;
            tap.clickCount = 1;
            // The row is looked up afresh for each tile, since every visit to a scene and back
            // loads the menu anew and the earlier objects are gone. Calling OnTap directly also
            // reaches tiles that lie off the screen.
            t->Find("Menu")->Child(static_cast<size_t>(k))->GetComponent<TouchMenu>()->OnTap(tap);
            ASSERT_TRUE(RunUntilScene(static_cast<SceneIndex>(wanted[static_cast<size_t>(k)]))) << "tile " << k;
            controller.LoadLevel(menu);
            ASSERT_TRUE(RunUntilScene(menu));
        }
    }
}

TEST_F(GameManagerTest, HomeScreenLayoutFitsEveryWidthFromFourThirdsToTwentyNinths) {
    StartHome();
    const std::vector<std::string> paths = {"Canvas/RhymesButton", "Canvas/PuzzlesButton", "Canvas/ExitButton",
                                            "Notification/Title", "Notification/Panel"};
    // At a height of 720 these widths give 4:3, 16:9 and 20:9.
    for (int width : {960, 1280, 1600}) {
        SCOPED_TRACE("1280x720 scaled to width " + std::to_string(width));
        // No frame runs between the resize and the reads below, so ScreenRect has to work from the
        // new size at once.
        t->GetInput().SetScreenSize(width, 720);
        std::vector<Rect> rects;
        for (const auto& path : paths) {
            Rect r = t->Find(path)->GetComponent<UIRect>()->ScreenRect();
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.x + r.width, static_cast<float>(width)) << path;
            EXPECT_LE(r.y + r.height, 720.0f) << path;
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i];
                const Rect& b = rects[j];
                // Two rectangles are apart if, on either axis, one ends at or before the start of
                // the other. Edges that touch are allowed: one spanning 0 to 100 and another
                // starting at 100 do not overlap.
                bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                             b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << paths[i] << " overlaps " << paths[j];
            }
    }
}

// The game as its command line runs it, left through the home screen's exit button.
using GameManagerRunTest = testing::HeadlessRun;

TEST_F(GameManagerRunTest, TheExitButtonSavesTheRecordAndQuits) {
    // A tap does nothing (the control is behind the parental gate); a two-second hold leaves.
    std::ofstream(Path("input.txt")) << "0.5 tap @Canvas/ExitButton\n1.0 hold @Canvas/ExitButton 2.2\n";
    // --seconds only bounds a run whose exit fails.
    const auto [code, err] = Run({"--headless", "--offline", "--seconds", "10", "--data-dir", Path("data"), "--input",
                                  Path("input.txt"), "--log", Path("run.log"), "--dump-state", "0.5:" + Path("dump.json")});
    ASSERT_EQ(code, 0) << err;

    std::string log = Read(Path("run.log"));
    ASSERT_TRUE(log.ends_with(" [system] quit\n")) << log;
    double quitAt = std::stod(log.substr(log.rfind('\n', log.size() - 2) + 1));
    EXPECT_GE(quitAt, 3.0);
    EXPECT_LT(quitAt, 3.5);

    Json dump = Json::parse(Read(Path("dump.json")));
    const Json& statics = dump["statics"];
    EXPECT_EQ(statics["GameManager.level"], "MainScene");
    EXPECT_TRUE(statics["GameManager.gameLoadTimes"].is_number_integer());
    EXPECT_EQ(statics["GameManager.disableClickOnScreen"], false);
    EXPECT_EQ(statics["GameManager.isInHouseAdReady"], false);
    Json gameData;
    for (const Json& object : dump["objects"])
        if (object["path"] == "GameManager")
            for (const Json& component : object["components"])
                if (component["type"] == "GameManager") gameData = component["fields"]["gameData"];
    ASSERT_TRUE(gameData.is_object()) << "the controller's record is in the dump";
    for (const char* member : {"timesPlayed", "isRateUs", "isRateUsNever", "isChildLockOff", "inHouseAdNumber",
                               "inHouseFileId", "inHouseAdURL", "isInHouseAdClicked"})
        EXPECT_TRUE(gameData.contains(member)) << member;

    World reader;
    reader.GetServices().dataFolder = std::make_unique<DataFolder>(Path("data"));
    ASSERT_TRUE(fs::exists(DataHelper::FilePath()));
    EXPECT_EQ(DataHelper::Load().timesPlayed, gameData["timesPlayed"].get<int>());
}

// The ways back, behind the parental gate: a tap stays, a two-second hold goes.
TEST_F(GameManagerRunTest, TheWaysBackNeedATwoSecondHold) {
    struct Case {
        const char* scene;
        const char* button;
        const char* backTo;  // the scene log line the hold leads to
    };
    const Case cases[] = {
        {"RhymesMary", "HomeButton", "scene 0 MainScene active"},
        {"RhymesMary", "BackButton", "scene 1 MenuRhymes active"},
        {"PuzzlesYankee", "BackButton", "scene 2 MenuPuzzles active"},
        {"MenuPuzzles", "HomeButton", "scene 0 MainScene active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        std::ofstream(Path("input.txt")) << "1.0 tap @WayBack/" << c.button << "\n2.0 hold @WayBack/" << c.button
                                         << " 2.2\n";
        const auto [code, err] = Run({"--headless", "--offline", "--seconds", "5", "--scene", c.scene, "--data-dir",
                                      Path("data"), "--input", Path("input.txt"), "--log", Path("run.log")});
        ASSERT_EQ(code, 0) << err;
        // The scene changes; the ads' lines are not this test's.
        std::vector<std::string> lines;
        std::istringstream log(Read(Path("run.log")));
        for (std::string line; std::getline(log, line);)
            if (line.find(" [engine] ") != std::string::npos) lines.push_back(line);
        ASSERT_EQ(lines.size(), 3u) << Read(Path("run.log"));
        EXPECT_TRUE(lines[2].ends_with(c.backTo)) << lines[2];
        EXPECT_GE(std::stod(lines[2]), 4.0) << "not before the hold was complete";
    }
}

// A child's walk: home, the rhymes menu, a swipe along the row, a tap on a tile.
TEST_F(GameManagerRunTest, ASwipeMovesTheMenuRowAndATapOnATileOpensItsScene) {
    std::ofstream(Path("input.txt")) << "0.5 tap @Canvas/RhymesButton\n2.0 swipe 900 360 400 360 0.2\n"
                                        "5.0 tap @Menu/Row\n";
    const auto [code, err] = Run({"--headless", "--offline", "--seconds", "7", "--data-dir", Path("data"), "--input",
                                  Path("input.txt"), "--log", Path("run.log"), "--dump-state", "1.9:" + Path("before.json"),
                                  "--dump-state", "4.9:" + Path("after.json")});
    ASSERT_EQ(code, 0) << err;
    const auto rowX = [&](const std::string& file) {
        const Json dump = Json::parse(Read(Path(file)));
        for (const Json& o : dump["objects"])
            if (o["path"] == "Menu") return o["position"][0].get<double>();
        ADD_FAILURE() << "no row in " << file;
        return 0.0;
    };
    EXPECT_LT(rowX("after.json"), rowX("before.json") - 2) << "the row moved left by a swipe's travel";
    const std::string log = Read(Path("run.log"));
    EXPECT_NE(log.find("[engine] scene 1 MenuRhymes active"), std::string::npos) << log;
    EXPECT_NE(log.find("[engine] scene 6 RhymesRow active"), std::string::npos) << log;
}

// Every tile of both menus, reached as a child would: swipes along the row until the tile is
// on the screen, then a tap on it.
TEST_F(GameManagerRunTest, EveryTileOfBothMenusOpensItsSceneWhenTapped) {
    const char* rhymes[] = {"ABCSong", "Twinkle", "Mary", "Row", "Tisket", "SkipToMy", "FarmerDell", "McDonald", "Yankee"};
    const char* puzzles[] = {"Twinkle", "SkipToMy", "Row", "Tisket", "Mary", "FarmerDell", "McDonald", "Yankee", "ABCSong"};
    for (const bool isRhymes : {true, false}) {
        for (int k = 0; k < 9; ++k) {
            const std::string tile = isRhymes ? rhymes[k] : puzzles[k];
            const std::string scene = std::string(isRhymes ? "Rhymes" : "Puzzles") + tile;
            SCOPED_TRACE(scene);
            std::ofstream input(Path("input.txt"));
            input << "0.5 tap @Canvas/" << (isRhymes ? "RhymesButton" : "PuzzlesButton") << "\n";
            double time = 1.5;
            for (int n = 0; n < k - 3; ++n, time += 1.5) input << time << " swipe 1000 360 400 360 0.2\n";
            input << time + 1 << " tap @Menu/" << tile << "\n";
            input.close();
            const auto [code, err] = Run({"--headless", "--offline", "--seconds", std::to_string(time + 3), "--data-dir",
                                          Path("data"), "--input", Path("input.txt"), "--log", Path("run.log")});
            ASSERT_EQ(code, 0) << err;
            const std::string log = Read(Path("run.log"));
            EXPECT_NE(log.find(" " + scene + " active"), std::string::npos) << log;
        }
    }
}

TEST_F(GameManagerRunTest, TwoFingersOnTwoSceneButtonsChangeSceneOnce) {
    struct Case {
        const char* second;  // the button pressed with Rhymes in the same frame
        const char* ignored;
    };
    for (Case c : {Case{"PuzzlesButton", "LoadLevel(MenuPuzzles)"}}) {
        SCOPED_TRACE(c.second);
        std::ofstream(Path("input.txt")) << "0.5 touches 2 @Canvas/RhymesButton @Canvas/" << c.second << " 0.05\n";
        const auto [code, err] = Run({"--headless", "--offline", "--seconds", "2", "--data-dir", Path("data"), "--input",
                                      Path("input.txt"), "--log", Path("run.log")});
        ASSERT_EQ(code, 0) << err;

        std::vector<std::string> lines;
        std::istringstream log(Read(Path("run.log")));
        for (std::string line; std::getline(log, line);) {
            const std::string message = line.substr(line.find(' ') + 1);
            if (message.starts_with("[engine] ") || message.starts_with("GameManager.")) lines.push_back(message);
        }
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "[engine] scene 0 MainScene active",
                             std::string("GameManager.") + c.ignored + " ignored: the change to MenuRhymes is under way",
                             "[engine] scene 1 MenuRhymes active"}));
    }
}

}  // namespace
}  // namespace plimble
