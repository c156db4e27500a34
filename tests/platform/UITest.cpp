// The UI model: rectangles laid out from anchors at any screen size, the slider's range and
// fill, which element the UI hit test finds, a button calling its bound operations, and
// buttons that are not drawn not being pressed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/input/Input.h"
#include "platform/view/PointerEventSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/content/FieldRegistration.h"
#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/view/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FollowWorldObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

using testing::TestWorld;

// The target of the menu button's bound operations.
class UITally : public Component {
public:
    static void Describe(ComponentType::Builder<UITally>& type) { type.Operation("Count", &UITally::Count); }
    void Count() { ++count; }
    int count = 0;
};

class UI : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = [] {
            testing::RegisterTestComponents();
            ComponentRegistry::Global().Add<UITally>("UITally");
            return true;
        }();
        (void)registered;
    }
    void LoadMenu() { t->Scenes().LoadFileNow(PLIMBLE_TEST_FIXTURES "/assets/scenes/ui_menu.json"); }
    Rect RectOf(const std::string& path) { return t->Find(path)->GetComponent<UIRect>()->ScreenRect(); }

    void Tap(Vector2 at) {
        t->GetInput().SetTouches({{0, at, TouchPhase::Began}});
        t.Frame();
        t->GetInput().SetTouches({{0, at, TouchPhase::Ended}});
        t.Frame();
        t->GetInput().SetTouches({});
        t.Frame();
    }

    // A UI element with a raycast image, anchored in `parent`.
    SceneObject& Element(SceneObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
        SceneObject& o = t->CreateObject(name, &parent);
        UIRect& rect = o.AddComponent<UIRect>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.size = size;
        o.AddComponent<Image>();
        return o;
    }

    TestWorld t;
};

TEST_F(UI, RectanglesFollowTheirAnchorsAndScaleWithTheScreenHeight) {
    LoadMenu();
    struct Case {
        int width, height;  // screen pixels
        const char* path;
        Rect expected;
    };
    // At 1280 x 720 a reference pixel is a pixel; at 1000 x 360 it is half of one, while
    // stretched rectangles follow the screen's own, wider proportions.
    const Case cases[] = {
        {1280, 720, "Canvas/Panel", {20, 20, 1240, 680}},               // stretched, inset 20 on each side
        {1280, 720, "Canvas/Panel/Group/Title", {490, 50, 300, 60}},     // in the panel, through a plain object
        {1280, 720, "Canvas/PlayButton", {1070, 610, 200, 100}},         // pivot in the top right corner
        {1280, 720, "Canvas/PlayButton/Label", {1070, 610, 200, 100}},   // filling its parent
        {1280, 720, "Canvas/Progress", {0, 340, 640, 40}},               // stretched along x only
        {1000, 360, "Canvas/Panel", {10, 10, 980, 340}},
        {1000, 360, "Canvas/Panel/Group/Title", {425, 25, 150, 30}},
        {1000, 360, "Canvas/PlayButton", {895, 305, 100, 50}},
        {1000, 360, "Canvas/Progress", {0, 170, 500, 20}},
    };
    for (const Case& c : cases) {
        t->GetInput().SetScreenSize(c.width, c.height);
        const Rect r = RectOf(c.path);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.path << " at " << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.path << " at " << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.path << " at " << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.path << " at " << c.width << "x" << c.height;
    }
}

TEST_F(UI, SliderClampsItsValueAndItsFillGrowsWithIt) {
    LoadMenu();
    auto* slider = t->Find("Canvas/Progress")->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    // The file's 5 is beyond the range 0..2: the slider starts full.
    EXPECT_EQ(slider->value, 2);
    EXPECT_FLOAT_EQ(RectOf("Canvas/Progress/Fill").width, 640);

    struct Case {
        float set, value, fillWidth;  // fill in pixels of the bar's 640
    };
    const Case cases[] = {{-1, 0, 0}, {0.5f, 0.5f, 160}, {1.5f, 1.5f, 480}, {3, 2, 640}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value, c.value) << "set " << c.set;
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.value / 2) << "set " << c.set;
        EXPECT_FLOAT_EQ(RectOf("Canvas/Progress/Fill").width, c.fillWidth) << "set " << c.set;
        EXPECT_FLOAT_EQ(RectOf("Canvas/Progress/Fill").x, 0) << "set " << c.set;
    }

    // The state dump shows the value; a range authored backwards clamps between its ends.
    EXPECT_EQ(ComponentRegistry::Global().Of(*slider)->FindField("value")->write(*slider), Json(2.0));
    slider->minValue = 1;
    slider->maxValue = 0;
    slider->SetValue(5);
    EXPECT_EQ(slider->value, 1);
    EXPECT_EQ(slider->NormalizedValue(), 0);
}

TEST_F(UI, HitTestFindsTheElementDrawnOnTop) {
    // Canvas "High" draws above the others although it comes first; "Tie" has the same order
    // as "Low" and, coming later, draws above it. Text takes no taps unless asked to.
    SceneObject& high = t->CreateObject("High");
    high.AddComponent<Canvas>().sortingOrder = 5;
    Element(high, "Left", {0, 0}, {0.5f, 1}, {0, 0});                              // (0, 0, 640, 720)
    SceneObject& leftTop = Element(high, "LeftTop", {0.25f, 0.5f}, {0.25f, 0.5f}, {100, 100});  // about (320, 360)
    SceneObject& caption = t->CreateObject("Caption", &high);
    UIRect& captionRect = caption.AddComponent<UIRect>();
    captionRect.anchorMin = {0, 0};
    captionRect.anchorMax = {1, 1};
    captionRect.size = {0, 0};
    caption.AddComponent<Text>().text = "Puzzles";
    SceneObject& low = t->CreateObject("Low");
    low.AddComponent<Canvas>().sortingOrder = 1;
    Element(low, "Back", {0, 0}, {1, 1}, {0, 0});
    SceneObject& tie = t->CreateObject("Tie");
    tie.AddComponent<Canvas>().sortingOrder = 1;
    Element(tie, "Badge", {0.75f, 0.5f}, {0.75f, 0.5f}, {100, 100});  // about (960, 360)

    const auto expectHits = [&](const char* step, std::vector<std::pair<Vector2, const char*>> hits) {
        for (const auto& [point, name] : hits) {
            SceneObject* hit = t->Pointer().HitTest(point);
            EXPECT_EQ(hit ? hit->Name() : "nothing", name) << step << ": at " << point.x << ", " << point.y;
        }
    };
    expectHits("as built", {{{320, 360}, "LeftTop"}, {{100, 100}, "Left"}, {{960, 360}, "Badge"},
                            {{1200, 100}, "Back"}, {{-10, 100}, "nothing"}});

    leftTop.GetComponent<Image>()->SetEnabled(false);
    expectHits("image disabled", {{{320, 360}, "Left"}});
    leftTop.GetComponent<Image>()->SetEnabled(true);
    leftTop.SetActive(false);
    expectHits("object inactive", {{{320, 360}, "Left"}});

    high.GetComponent<Canvas>()->SetEnabled(false);
    expectHits("canvas disabled", {{{100, 100}, "Back"}});
    high.GetComponent<Canvas>()->SetEnabled(true);
    caption.GetComponent<Text>()->raycastTarget = true;
    expectHits("text takes taps", {{{1200, 100}, "Caption"}, {{100, 100}, "Caption"}});

    tie.GetComponent<Canvas>()->sortingOrder = 0;
    caption.GetComponent<Text>()->raycastTarget = false;
    expectHits("tie lowered", {{{960, 360}, "Back"}});
}

// A spark made on a button is a world drawing under a canvas: it shows over the button, with
// the canvas's other elements, and goes with the canvas when that is hidden.
TEST_F(UI, ASpriteUnderACanvasDrawsWithItsElementsAfterTheWorld) {
    SceneObject& camera = t->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    SceneObject& scenery = t->CreateObject("Scenery");
    scenery.AddComponent<SpriteRenderer>().sortingOrder = 100;
    SceneObject& canvas = t->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& button = Element(canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    SceneObject& spark = t->CreateObject("Spark", &button);
    spark.AddComponent<SpriteRenderer>();
    Element(canvas, "Later", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    for (SceneObject* o : {&scenery, &spark}) o->GetComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>();

    const auto drawn = [&] {
        DrawList list;
        list.Build(t.world());
        std::vector<std::string> names;
        for (const DrawItem& item : list.Items())
            if (item.kind != DrawKind::Collider) names.push_back(item.component->Object().Name());
        return names;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Scenery", "Button", "Spark", "Later"}));
    canvas.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Scenery"}));
}

TEST_F(UI, ButtonTapCallsItsBoundOperationsWhileInteractable) {
    LoadMenu();
    auto* tally = t->Find("Counter")->GetComponent<UITally>();
    auto* button = t->Find("Canvas/PlayButton")->GetComponent<Button>();
    ASSERT_TRUE(tally && button);
    const Vector2 onButton = RectOf("Canvas/PlayButton").Center();  // on its label, which lets taps through

    Tap(onButton);
    EXPECT_EQ(tally->count, 2);  // both bindings, once each
    Tap(RectOf("Canvas/Panel/Group/Title").Center());
    EXPECT_EQ(tally->count, 2);  // the panel behind takes that one

    button->interactable = false;
    Tap(onButton);
    EXPECT_EQ(tally->count, 2);
    button->interactable = true;
    button->SetEnabled(false);
    Tap(onButton);
    EXPECT_EQ(tally->count, 2);
}

TEST_F(UI, AButtonThatIsNotDrawnIsNotPressed) {
    t->Scenes().LoadFileNow(PLIMBLE_TEST_FIXTURES "/assets/scenes/draw_hidden_buttons.json");
    auto* mover = t->Find("Mover")->GetComponent<UITally>();
    auto* control = t->Find("Control")->GetComponent<UITally>();
    ASSERT_TRUE(mover && control);
    const float width = static_cast<float>(t->GetInput().ScreenWidth());
    const float middle = static_cast<float>(t->GetInput().ScreenHeight()) / 2;
    const Vector2 underInnerCanvas{width / 6, middle}, rectOff{width / 2, middle}, shown{width * 5 / 6, middle};

    for (const Vector2 hidden : {underInnerCanvas, rectOff}) {
        Tap(hidden);
        EXPECT_EQ(mover->count, 0) << "at " << hidden.x;
    }
    Tap(shown);
    EXPECT_EQ(control->count, 1);

    // Drawn again, each is pressed.
    t->Find("Outer/Inner")->GetComponent<Canvas>()->SetEnabled(true);
    Tap(underInnerCanvas);
    EXPECT_EQ(mover->count, 1);
    t->Find("Outer/RectOff")->GetComponent<UIRect>()->SetEnabled(true);
    Tap(rectOff);
    EXPECT_EQ(mover->count, 2);
}

}  // namespace
}  // namespace plimble

namespace plimble {
namespace {

// A label rides on a world object: after the frame's moves its rectangle is centred where the
// camera shows the object, in the canvas's reference pixels.
TEST(FollowWorldObject, KeepsTheElementOverTheObjectAsItMoves) {
    TestWorld t;
    t->GetInput().SetScreenSize(1280, 720);
    SceneObject& cameraObject = t->CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().orthographicSize = 5;
    SceneObject& tile = t->CreateObject("Tile");
    SceneObject& canvas = t->CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceHeight = 360;  // two screen pixels per reference pixel
    SceneObject& label = t->CreateObject("Label", &canvas);
    auto& rect = label.AddComponent<UIRect>();
    auto& follow = label.AddComponent<FollowWorldObject>();
    follow.target = &tile;
    follow.offset = {0, -1, 0};

    t.Frame();
    EXPECT_EQ(rect.ScreenRect().Center(), (Vector2{640, 288}));  // 72 pixels a unit, a unit below the middle
    tile.GetTransform().SetLocalPosition({2, 0, 0});
    t.Frame();
    EXPECT_EQ(rect.ScreenRect().Center(), (Vector2{784, 288}));
}

}  // namespace
}  // namespace plimble
