// The gate's instruction on the home screen hides nothing a child reads or taps there: at every
// screen shape from 4:3 to 20:9, shown, it lies clear of the title, the buttons and their labels.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "TestWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/inspect/ScreenRect.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

using testing::TestWorld;

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a from x
// 0 to 10 and b starting at x 10, 10 < 10 is false.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The walk up the parents starts at the object itself, so the ancestor counts as within itself; a
// null object gives false.
bool IsWithin(const SceneObject* object, const SceneObject& ancestor) {
    for (; object; object = object->Parent())
        if (object == &ancestor) return true;
    return false;
}

TEST(HomeHoldText, ShownItCoversNoTitleButtonOrLabelAtAnyShape) {
    struct Shape {
        int width, height;
    };
    // The ratios are 4:3, 16:9 and 20:9, the last at two sizes, since 1600/720 and 2400/1080 are
    // both about 2.22.
    for (const Shape shape : {Shape{1024, 768}, Shape{1280, 720}, Shape{1600, 720}, Shape{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        TestWorld t{PLIMBLE_ASSETS_DIR};
        t->GetInput().SetScreenSize(shape.width, shape.height);
        t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/MainScene.json");
        t.Frame();
        SceneObject* holdText = t->Find("Notification/HoldText");
        ASSERT_TRUE(holdText);
        holdText->SetActive(true);
        const std::optional<Rect> text = ScreenRectOf(t.world(), *holdText);
        ASSERT_TRUE(text);
        const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        EXPECT_GE(text->x, 0);
        EXPECT_LE(text->x + text->width, screen.width);

        std::ostringstream covered;
        int looked = 0;
        t->ForEachObject([&](SceneObject& object) {
            // The instruction and its children are left out because they would overlap their own
            // rectangle.
            if (!object.ActiveInHierarchy() || !object.GetComponent<UIRect>() || IsWithin(&object, *holdText)) return;
            const std::optional<Rect> rect = ScreenRectOf(t.world(), object);
            // Width alone decides: at 1024 pixels across, an object 1024 wide is skipped and one
            // 1000 wide is checked.
            if (!rect || rect->width >= screen.width) return;  // the full-screen backdrops
            ++looked;
            if (Overlaps(*rect, *text)) covered << "\n  " << object.Path();
        });
        // Without this floor, a scene in which nothing could be measured would leave the list of
        // covered objects empty and pass.
        EXPECT_GE(looked, 10) << "the title, the two buttons, their labels and the gated row";
        EXPECT_TRUE(covered.str().empty()) << "the instruction covers:" << covered.str();
    }
}

}  // namespace
}  // namespace plimble
