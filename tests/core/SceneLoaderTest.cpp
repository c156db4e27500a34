// The loading overlay on the game's own home screen: taps blocked for the first 0.56 s of a
// scene change, the panel shown after 0.46 s, the slider following the load, and the overlay
// going away with the outgoing scene; a quick load barely shows the panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "core/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/DurableWriter.h"
#include "testing/ScratchFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr double kFrame = 1.0 / 60;   // seconds, the test world's frame
constexpr double kBlocked = 0.56;     // seconds from LoadLevel to the start of the load
constexpr double kPanelShown = 0.46;  // seconds from LoadLevel to the panel
// A wait resumes up to a frame late, and the overlay's first frame is the one after LoadLevel.
constexpr double kLateness = 2 * kFrame + 1e-6;

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        t->GetServices().dataFolder = std::make_unique<DataFolder>(data_.Path());
        t->Scenes().LoadCatalogue();
        t->Scenes().LoadNow(0);
        t.Frame();
    }
    void TearDown() override {
        t->GetServices().writer->Flush();  // no save still writing into the folder
    }

    TestWorld t{PLIMBLE_ASSETS_DIR};
    testing::ScratchFolder data_;
};

TEST_F(SceneLoaderTest, BlocksTapsUntilTheLoadBeginsAndChangesSceneAboutHalfASecondLater) {
    GameManager& controller = *GameManager::instance;
    const double start = t.Time();
    controller.LoadLevel(SceneIndex::RhymesMary);

    SceneObject* overlay = t->Find("SceneLoader");
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->Survives()) << "the overlay belongs to the outgoing scene";
    Camera* mainCamera = Camera::Main(t.world());
    ASSERT_TRUE(mainCamera);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->renderCamera, mainCamera);
    Ref<SceneObject> panel = overlay->GetComponent<SceneLoader>()->panel;

    std::optional<double> panelAt, tapsBackAt, sceneAt;
    for (int frame = 0; frame < 120 && !sceneAt; ++frame) {
        t.Frame();
        if (!panelAt && panel && panel->ActiveSelf()) panelAt = t.Time() - start;
        // The first frame in which a tap counts again.
        if (!tapsBackAt && !GameManager::TapsBlocked()) tapsBackAt = t.Time() - start;
        if (t->Scenes().Active().index == static_cast<int>(SceneIndex::RhymesMary)) sceneAt = t.Time() - start;
    }
    ASSERT_TRUE(panelAt && tapsBackAt && sceneAt);
    EXPECT_GE(*panelAt, kPanelShown);
    EXPECT_LE(*panelAt, kPanelShown + kLateness);
    // Taps count again once the load has begun, while the old scene is still there.
    EXPECT_GE(*tapsBackAt, kBlocked);
    EXPECT_LE(*tapsBackAt, kBlocked + kLateness);
    EXPECT_LT(*tapsBackAt, *sceneAt);
    EXPECT_LE(*sceneAt, kBlocked + kLateness + 3 * kFrame) << "the load takes a few frames";
    EXPECT_FALSE(t->Find("SceneLoader")) << "the overlay went with the outgoing scene";
}

TEST_F(SceneLoaderTest, AQuickLoadBarelyShowsThePanelOrItsEmptyBar) {
    GameManager::instance->LoadLevel(SceneIndex::MenuPuzzles);
    Ref<SceneObject> panel = t->Find("SceneLoader")->GetComponent<SceneLoader>()->panel;
    ASSERT_TRUE(panel);
    float strongest = 0;
    int framesShown = 0;
    while (panel) {
        t.Frame();
        if (!panel || !panel->ActiveInHierarchy()) continue;
        ++framesShown;
        for (const Image* image : panel->GetComponentsInChildren<Image>()) strongest = std::max(strongest, image->color.a);
    }
    EXPECT_GT(framesShown, 0);
    EXPECT_LT(strongest, 0.15f) << "the panel flashes up over the few frames of the load";
}

TEST_F(SceneLoaderTest, TheSliderFollowsTheProgressScaledToTheSceneBeingRead) {
    GameManager::instance->LoadLevel(SceneIndex::MenuPuzzles);
    Ref<Slider> slider = t->Find("SceneLoader")->GetComponent<SceneLoader>()->slider;
    std::vector<float> values;
    while (slider) {
        t.Frame();
        if (slider && !GameManager::TapsBlocked()) values.push_back(slider->value);
    }
    // The engine reports 0 as the load begins and 0.45 once the file is parsed; the frame that
    // would show 0.9 as a full bar is the one in which the new scene replaces the overlay.
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.5f}));

    struct Case {
        float progress, bar;
    };
    for (Case c : {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{0.95f, 1}, Case{1, 1}}) {
        EXPECT_FLOAT_EQ(SceneLoader::BarValue(c.progress), c.bar) << "progress " << c.progress;
    }
}

}  // namespace
}  // namespace plimble
