// Menu tiles and in-scene buttons on the game's own home screen: which taps open a scene
// (a tile answers while the row moves or a dialog is up, a button does not), the spark on
// the tapped object, and a double tap that changes scene once.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "menus/MenuScroll.h"
#include "menus/TouchButton.h"
#include "menus/TouchMenu.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/DurableWriter.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Loads the home scene into a test world, adds a tile or button and taps it with touches sent
// through the input service. The outcome is read from GameManager::level, which changes with the
// tap itself, from the sparks under the control and from the log. The scene change comes some
// frames later, so tests that need it run frames until it arrives. SetUp keeps the camera active
// because Tap converts positions with it.
class TouchMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In place before the scene loads, so that whatever the home screen saves goes into the
        // scratch folder.
        t->GetServices().dataFolder = std::make_unique<DataFolder>(data_.Path());
        t->Scenes().LoadCatalogue();
        t->Scenes().LoadNow(static_cast<int>(SceneIndex::MainScene));
        // Only the camera and the controller stay, so that the home screen's own controls
        // take none of the test's taps.
        for (const auto& root : t->Roots())
            if (root && root->Name() != "Main Camera" && root->Name() != "GameManager") root->SetActive(false);
        t.Frame();
        MenuScroll::enableButtonTouch = true;
    }
    void TearDown() override {
        MenuScroll::enableButtonTouch = true;
        // data_ is declared after t and therefore destroyed before it, so waiting writes have to
        // finish here, while the folder object still exists.
        t->GetServices().writer->Flush();  // no save still writing into the folder
    }

    // A 2-unit square at (3, -2) of the home screen carrying a C that opens `scene`.
    template <class C>
    SceneObject& Control(SceneIndex scene) {
        SceneObject& object = t->CreateObject("Control");
        object.GetTransform().SetPosition({3, -2, 0});
        object.AddComponent<BoxCollider2D>().size = {2, 2};
        object.AddComponent<C>().sceneIndex = scene;
        return object;
    }
    void Tap(const SceneObject& object, int taps = 1) {
        // Worked out once, so both taps of a double tap land on the same pixel even if the first
        // one starts a scene change.
        const Vector3 at = Camera::Main(t.world())->WorldToScreenPoint(object.GetTransform().Position());
        for (int i = 0; i < taps; ++i) {
            // Press and lift each get a frame of their own, so a double tap spans four frames.
            t->GetInput().SetTouches({Touch{0, {at.x, at.y}, TouchPhase::Began}});
            t.Frame();
            t->GetInput().SetTouches({Touch{0, {at.x, at.y}, TouchPhase::Ended}});
            t.Frame();
        }
        t->GetInput().SetTouches({});
    }
    [[nodiscard]] size_t Sparks(const SceneObject& object) const {
        return object.GetComponentsInChildren<ParticleBurst>(true).size();
    }
    [[nodiscard]] size_t LogLinesContaining(const std::string& text) {
        size_t n = 0;
        for (const auto& line : t->GetLog().Lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    TestWorld t{PLIMBLE_ASSETS_DIR};
    testing::ScratchFolder data_;
};

TEST_F(TouchMenuTest, ATileAnswersWhateverCoversTheScreenAButtonOnlyWhenNothingDoes) {
    struct Case {
        const char* name;
        bool isTile;
        SceneIndex scene;
        bool rowMoving;    // MenuScroll.enableButtonTouch is false
        bool dialogUp;     // GameManager::TapsBlocked()
        bool opens;
    };
    const Case cases[] = {
        {"tile", true, SceneIndex::RhymesMary, false, false, true},
        {"tile while the row moves", true, SceneIndex::RhymesMary, true, false, true},
        {"tile under a dialog", true, SceneIndex::PuzzlesMary, false, true, true},
        {"tile to no scene", true, SceneIndex::Z_NoScene, false, false, false},
        {"button", false, SceneIndex::MenuPuzzles, false, false, true},
        {"button while the row moves", false, SceneIndex::MenuPuzzles, true, false, false},
        {"button under a dialog", false, SceneIndex::MenuPuzzles, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per row. Calling it again reloads the home
        // scene, so level is back at MainScene for the rows that must open nothing. The two flags
        // are set after it because it turns button touch on.
        SetUp();
        SceneObject& control = c.isTile ? Control<TouchMenu>(c.scene) : Control<TouchButton>(c.scene);
        GameManager::BlockTaps(c.dialogUp);
        MenuScroll::enableButtonTouch = !c.rowMoving;
        Tap(control);
        EXPECT_EQ(GameManager::level, c.opens ? c.scene : SceneIndex::MainScene);
        EXPECT_EQ(Sparks(control), c.opens ? 1u : 0u) << "a star spark on the control when it opens a scene";
    }
}

TEST_F(TouchMenuTest, ATileOpensItsSceneAndADoubleTapLoadsItOnce) {
    SceneObject& tile = Control<TouchMenu>(SceneIndex::RhymesTwinkle);
    Tap(tile, 2);
    EXPECT_EQ(GameManager::level, SceneIndex::RhymesTwinkle);
    // Checked before the wait below, while the home scene that holds the tile is still active.
    EXPECT_EQ(Sparks(tile), 1u);
    EXPECT_EQ(LogLinesContaining("ignored"), 0u) << "the second tap never reaches LoadLevel";
    // The bound of 180 frames makes a scene that does not arrive fail the next check instead of
    // hanging the test.
    for (int frame = 0; frame < 180 && t->Scenes().Active().index != static_cast<int>(SceneIndex::RhymesTwinkle); ++frame) t.Frame();
    EXPECT_EQ(t->Scenes().Active().index, static_cast<int>(SceneIndex::RhymesTwinkle));
    // The space after 4 keeps a number such as 40 from being counted.
    EXPECT_EQ(LogLinesContaining("[engine] scene 4 "), 1u) << "one scene change";
}

TEST_F(TouchMenuTest, GameExitGoesHome) {
    // Leaving home first gives the last check its meaning, as level would otherwise be MainScene
    // already.
    GameManager::instance->LoadLevel(SceneIndex::MenuRhymes);
    for (int frame = 0; frame < 180 && t->Scenes().Active().index != static_cast<int>(SceneIndex::MenuRhymes); ++frame) t.Frame();
    ASSERT_EQ(t->Scenes().Active().index, 1);
    // Created after the change, so it belongs to the new scene. It names MenuPuzzles, so ending at
    // MainScene shows that GameExit does not use sceneIndex.
    SceneObject& button = Control<TouchButton>(SceneIndex::MenuPuzzles);
    button.GetComponent<TouchButton>()->GameExit();
    EXPECT_EQ(GameManager::level, SceneIndex::MainScene);
}

}  // namespace
}  // namespace plimble
