// Where an object shows on the screen: its collider, else its drawing, else its UI rectangle.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/input/Input.h"
#include "platform/inspect/ScreenRect.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Checks where objects of a scene read from a file land on the screen, comparing each number
// within a thousandth of a pixel. The fixture loads that scene into a fresh world for each test,
// and Of looks an object up by path and asks for its rectangle. Colliders and drawings go through
// the main camera, so they depend on it and on the screen size; a UI rectangle does not.
void ExpectRect(const std::optional<Rect>& actual, Rect expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, 1e-3f);
    EXPECT_NEAR(actual->y, expected.y, 1e-3f);
    EXPECT_NEAR(actual->width, expected.width, 1e-3f);
    EXPECT_NEAR(actual->height, expected.height, 1e-3f);
}

class ScreenRect : public ::testing::Test {
protected:
    void SetUp() override {
        Assets& assets = *t->GetServices().assets;
        auto data = ParseSceneFile(assets.ReadText("scenes/draw_screen_rect.json"), "draw_screen_rect.json");
        LoadSceneObjects(t.world(), assets, *data, nullptr);
    }
    // The result of Find is dereferenced unchecked, so the path must name an object in the scene.
    std::optional<Rect> Of(const char* path) { return ScreenRectOf(t.world(), *t->Find(path)); }
    TestWorld t;
};

TEST_F(ScreenRect, ShowsTheColliderElseTheDrawingThroughTheMainCamera) {
    ExpectRect(Of("Card"), {640, 252, 144, 216});
    ExpectRect(Of("Button"), {460, 414, 72, 36});
    ExpectRect(Of("SwitchedOff"), {568, 36, 144, 216});
    EXPECT_FALSE(Of("Empty").has_value());
    EXPECT_EQ(WhyNoScreenRect(*t->Find("Empty")), "no enabled 2D collider, sprite or UI rectangle");

    // Halving the screen size halves position and size alike: x 640 becomes 320 and width 144
    // becomes 72.
    t->GetInput().SetScreenSize(640, 360);  // half the pixels a unit
    ExpectRect(Of("Card"), {320, 126, 72, 108});
}

TEST_F(ScreenRect, WorldObjectsHaveNoneWithoutACamera) {
    t->Find("Main Camera")->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_FALSE(Of("Card").has_value());
    EXPECT_FALSE(Of("Button").has_value());
    EXPECT_EQ(WhyNoScreenRect(*t->Find("Card")), "no main camera shows it");
}

TEST_F(ScreenRect, UIElementsGiveTheirOwnRectangle) {
    SceneObject& label = t->CreateObject("Label");
    auto& rect = label.AddComponent<UIRect>();
    EXPECT_EQ(ScreenRectOf(t.world(), label), rect.ScreenRect());
    t->Find("Main Camera")->SetActive(false);  // needs no camera
    EXPECT_EQ(ScreenRectOf(t.world(), label), rect.ScreenRect());
    // A collider on the same object wins.
    label.AddComponent<BoxCollider2D>();
    // The collider is chosen before anyone asks whether it can be shown. With the camera's object
    // inactive it has no rectangle, and the lookup does not fall back to the UI one.
    EXPECT_FALSE(ScreenRectOf(t.world(), label).has_value());
}

}  // namespace
}  // namespace plimble
