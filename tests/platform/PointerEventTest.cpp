// Pointer events from touches: click counting, the let-go order of a drag, handlers that
// deactivate things mid-sequence, and which object a tap lands on.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/input/Input.h"
#include "platform/view/PointerEventSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

using testing::TestWorld;
using EventJournal = std::vector<std::string>;

// Writes "<label>.<event>" to the journal for each kind in its mask; a tap also gives its
// click count. With deactivateOnRelease it switches its own object off at release. With
// followsPointer it behaves as a puzzle piece and follows the pointer while dragged; with
// hidesCollider too, its collider is off meanwhile and back on from the release.
class PointerProbe : public Component, public PointerHandler {
public:
    PointerProbe(EventJournal& journal, std::string label, unsigned mask) : journal_(journal), label_(std::move(label)), mask_(mask) {}
    bool deactivateOnRelease = false;
    bool followsPointer = false;
    bool hidesCollider = false;
    PointerEvent lastDrop;

    [[nodiscard]] unsigned HandledPointerEvents() const override { return mask_; }
    void OnTap(const PointerEvent& e) override { Write("tap" + std::to_string(e.clickCount)); }
    void OnPress(const PointerEvent&) override { Write("press"); }
    void OnRelease(const PointerEvent&) override {
        Write("release");
        if (hidesCollider) Object().GetComponent<Collider2D>()->SetEnabled(true);
        if (deactivateOnRelease) Object().SetActive(false);
    }
    void OnPointerExit(const PointerEvent&) override { Write("exit"); }
    void OnDragStart(const PointerEvent&) override {
        Write("dragstart");
        if (hidesCollider) Object().GetComponent<Collider2D>()->SetEnabled(false);
    }
    void OnDrag(const PointerEvent& e) override {
        Write("drag");
        if (followsPointer)
            GetTransform().SetPosition(Camera::Main(GetWorld())->ScreenToWorldPoint({e.position.x, e.position.y, 10}));
    }
    void OnDragEnd(const PointerEvent&) override { Write("dragend"); }
    void OnDrop(const PointerEvent& e) override {
        Write("drop");
        lastDrop = e;
    }

private:
    void Write(const std::string& what) { journal_.push_back(label_ + "." + what); }
    EventJournal& journal_;
    std::string label_;
    unsigned mask_;
};

constexpr unsigned kAll = kTap | kPress | kRelease | kPointerExit | kDragStart | kDrag | kDragEnd | kDrop;

class PointerEvents : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& cameraObject = t->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
    }

    // A unit box collider at (x, y) drawn at `sortingOrder`, with a probe unless mask is 0.
    SceneObject& Box(const std::string& label, float x, float y, unsigned mask = kAll, int sortingOrder = 0,
                     SceneObject* parent = nullptr) {
        SceneObject& o = t->CreateObject(label, parent);
        o.GetTransform().SetLocalPosition({x, y, 0});
        o.AddComponent<BoxCollider2D>();
        o.AddComponent<SpriteRenderer>().sortingOrder = sortingOrder;
        if (mask) o.AddComponent<PointerProbe>(journal, label, mask);
        return o;
    }
    Vector2 ScreenOf(const SceneObject& o) const { return camera->WorldToScreenPoint(o.GetTransform().Position()).XY(); }

    void Touches(std::vector<Touch> touches) {
        t->GetInput().SetTouches(std::move(touches));
        t.Frame();
    }
    // Down in one frame, up in the next; nothing the frame after.
    void Tap(Vector2 at) {
        Touches({{0, at, TouchPhase::Began}});
        Touches({{0, at, TouchPhase::Ended}});
        Touches({});
    }
    // Down at `from`, moved there in steps of one frame, lifted at the last point.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Touches({{0, from, TouchPhase::Began}});
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            Touches({{0, from + (to - from) * f, TouchPhase::Moved}});
        }
        Touches({{0, to, TouchPhase::Ended}});
        Touches({});
    }

    TestWorld t;
    Camera* camera = nullptr;
    EventJournal journal;
};

TEST_F(PointerEvents, ClickCountGrowsForQuickTapsOnTheSameObjectAndResetsOtherwise) {
    SceneObject& cow = Box("cow", -2, 0, kTap);
    SceneObject& hen = Box("hen", 2, 0, kTap);
    struct Step {
        double at;  // game seconds of the press
        SceneObject* target;
        const char* expected;
    };
    const Step steps[] = {
        {0.1, &cow, "cow.tap1"}, {0.3, &cow, "cow.tap2"}, {0.5, &cow, "cow.tap3"},  // each within 0.3 s of the last
        {1.0, &cow, "cow.tap1"},                                                  // 0.5 s later
        {1.1, &hen, "hen.tap1"}, {1.2, &cow, "cow.tap1"},                         // another object in between
    };
    for (const Step& s : steps) {
        t.RunUntil(s.at - 1.0 / 60);
        journal.clear();
        Tap(ScreenOf(*s.target));
        EXPECT_EQ(journal, EventJournal{s.expected}) << "press at " << s.at;
    }
}

TEST_F(PointerEvents, LettingGoOfADragGivesReleaseThenDropOnTheObjectUnderThePointerThenDragEnd) {
    // The sticker is drawn above the shadow and ends on top of it, its collider back on from
    // the release: the drop still goes to the shadow, which was under the pointer at let-go.
    SceneObject& sticker = Box("sticker", -3, 0, kAll, /*sortingOrder=*/2);
    sticker.GetComponent<PointerProbe>()->followsPointer = true;
    sticker.GetComponent<PointerProbe>()->hidesCollider = true;
    SceneObject& shadow = Box("shadow", 3, 0, kDrop);
    const Vector2 target = ScreenOf(shadow);
    Drag(ScreenOf(sticker), target);
    EXPECT_LT((ScreenOf(sticker) - target).Length(), 0.01f);

    // The pointer left the sticker's place on the first move, so its exit comes then, and no
    // tap: the finger lifts over the shadow.
    const EventJournal expected{"sticker.press", "sticker.exit",    "sticker.dragstart", "sticker.drag", "sticker.drag",
                           "sticker.drag",  "sticker.drag",    "sticker.release",   "shadow.drop",  "sticker.dragend"};
    EXPECT_EQ(journal, expected);
    const PointerEvent& drop = shadow.GetComponent<PointerProbe>()->lastDrop;
    EXPECT_EQ(drop.dragged.Get(), &sticker);
    EXPECT_EQ(drop.pressed.Get(), &sticker);
    EXPECT_EQ(drop.hit.Get(), &shadow);
}

TEST_F(PointerEvents, TheDropLooksPastTheDraggedPieceAndItsChildren) {
    // The piece keeps its collider on and carries a drop handler of its own on a child drawn
    // over it; both lie over the shadow at let-go, under the finger.
    SceneObject& sticker = Box("sticker", -3, 0, kAll, /*sortingOrder=*/2);
    sticker.GetComponent<PointerProbe>()->followsPointer = true;
    Box("sparkle", 0, 0, kDrop, /*sortingOrder=*/3, &sticker);
    SceneObject& shadow = Box("shadow", 3, 0, kDrop);
    Drag(ScreenOf(sticker), ScreenOf(shadow));

    // Still under the finger, the piece also gets its tap.
    const EventJournal expected{"sticker.press",   "sticker.exit", "sticker.dragstart", "sticker.drag", "sticker.drag",
                           "sticker.drag",    "sticker.drag", "sticker.release",   "sticker.tap1", "shadow.drop",
                           "sticker.dragend"};
    EXPECT_EQ(journal, expected);
    const PointerEvent& drop = shadow.GetComponent<PointerProbe>()->lastDrop;
    EXPECT_EQ(drop.dragged.Get(), &sticker);
    EXPECT_EQ(drop.hit.Get(), &shadow);
}

// A balloon drifting over the shadow takes taps, not drops: the piece still lands on the
// shadow under it.
TEST_F(PointerEvents, TheDropPassesOverWhatTakesNoDrop) {
    SceneObject& sticker = Box("sticker", -3, 0, kAll & ~kDrop, /*sortingOrder=*/2);
    sticker.GetComponent<PointerProbe>()->followsPointer = true;
    SceneObject& shadow = Box("shadow", 3, 0, kDrop);
    Box("balloon", 3, 0, kTap | kPress | kRelease, /*sortingOrder=*/5);
    Drag(ScreenOf(sticker), ScreenOf(shadow));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "shadow.drop"), journal.end());
    EXPECT_EQ(shadow.GetComponent<PointerProbe>()->lastDrop.hit.Get(), &shadow);
}

TEST_F(PointerEvents, ExitComesLastWhenTheFingerLiftsOverTheObjectItEntered) {
    SceneObject& sticker = Box("sticker", 0, 0, kAll & ~kDrop);
    const Vector2 at = ScreenOf(sticker);
    Drag(at, at + Vector2{20, 0}, 2);  // a drag that stays on the sticker (a unit is 72 pixels)
    EXPECT_EQ(journal, (EventJournal{"sticker.press", "sticker.dragstart", "sticker.drag", "sticker.drag", "sticker.release",
                                "sticker.tap1", "sticker.dragend", "sticker.exit"}));
}

TEST_F(PointerEvents, DragStartsOnlyOnceThePointerHasMovedTheThreshold) {
    struct Case {
        float distance;  // pixels
        EventJournal expected;
    };
    const Case cases[] = {
        {kDragThreshold - 1, {"piece.press", "piece.release", "piece.tap1"}},
        {kDragThreshold, {"piece.press", "piece.dragstart", "piece.drag", "piece.release", "piece.tap1", "piece.dragend"}},
    };
    SceneObject& piece = Box("piece", 0, 0, kTap | kPress | kRelease | kDragStart | kDrag | kDragEnd);
    for (const Case& c : cases) {
        journal.clear();
        t.RunUntil(t.Time() + 1);  // no click counting between cases
        const Vector2 at = ScreenOf(piece);
        Drag(at, at + Vector2{0, c.distance}, 1);
        EXPECT_EQ(journal, c.expected) << c.distance << " pixels";
    }
}

TEST_F(PointerEvents, AnObjectDeactivatedInBetweenReceivesNothingMore) {
    // Two handlers on the sticker; the first switches the sticker off at release, so the
    // second gets no release and neither gets the drag end. The drop still reaches the shadow.
    SceneObject& sticker = t->CreateObject("sticker");
    sticker.GetTransform().SetLocalPosition({-3, 0, 0});
    sticker.AddComponent<BoxCollider2D>();
    sticker.AddComponent<PointerProbe>(journal, "first", kAll & ~kPointerExit).deactivateOnRelease = true;
    sticker.AddComponent<PointerProbe>(journal, "second", kAll & ~kPointerExit);
    SceneObject& shadow = Box("shadow", 3, 0, kDrop);
    Drag(ScreenOf(sticker), ScreenOf(shadow), 1);
    EXPECT_EQ(journal, (EventJournal{"first.press", "second.press", "first.dragstart", "second.dragstart", "first.drag",
                                "second.drag", "first.release", "shadow.drop"}));

    // Without a drag: the tap after the release is dropped too.
    sticker.SetActive(true);
    journal.clear();
    t.RunUntil(t.Time() + 1);
    Tap(ScreenOf(sticker));
    EXPECT_EQ(journal, (EventJournal{"first.press", "second.press", "first.release"}));
}

TEST_F(PointerEvents, AHeldTouchGetsExitWhenItMovesOffAndACancelGivesNoTapOrDrop) {
    SceneObject& button = Box("button", -3, 0, kTap | kPress | kRelease | kPointerExit);
    SceneObject& shadow = Box("shadow", 3, 0, kDrop);
    const Vector2 on = ScreenOf(button);
    Touches({{0, on, TouchPhase::Began}});
    Touches({{0, ScreenOf(shadow), TouchPhase::Moved}});
    EXPECT_EQ(journal, (EventJournal{"button.press", "button.exit"}));
    Touches({{0, on, TouchPhase::Moved}});
    Touches({{0, on, TouchPhase::Cancelled}});
    EXPECT_EQ(journal, (EventJournal{"button.press", "button.exit", "button.release", "button.exit"}));

    // A drag that is cancelled over a drop target ends without the drop.
    SceneObject& sticker = Box("sticker", 0, 2, kDragStart | kDrag | kDragEnd);
    journal.clear();
    Touches({{0, ScreenOf(sticker), TouchPhase::Began}});
    Touches({{0, ScreenOf(shadow), TouchPhase::Moved}});
    Touches({{0, ScreenOf(shadow), TouchPhase::Cancelled}});
    EXPECT_EQ(journal, (EventJournal{"sticker.dragstart", "sticker.drag", "sticker.dragend"}));
}

TEST_F(PointerEvents, TheFrontMostColliderGetsTheTapAndAHandlerlessChildPassesItUp) {
    SceneObject& front = Box("front", 0, 0, kTap, /*sortingOrder=*/5);
    Box("back", 0, 0, kTap, /*sortingOrder=*/1);  // made later, drawn behind
    Tap(ScreenOf(front));
    EXPECT_EQ(journal, EventJournal{"front.tap1"});

    front.GetComponent<BoxCollider2D>()->SetEnabled(false);
    journal.clear();
    t.RunUntil(t.Time() + 1);
    Tap(ScreenOf(front));
    EXPECT_EQ(journal, EventJournal{"back.tap1"});

    SceneObject& bus = Box("bus", 3, 0, kTap);
    SceneObject& wheel = Box("wheel", 0, -1, /*mask=*/0, /*sortingOrder=*/0, &bus);
    journal.clear();
    Tap(ScreenOf(wheel));
    EXPECT_EQ(journal, EventJournal{"bus.tap1"});
    EXPECT_EQ(t->Pointer().HitTest(ScreenOf(wheel)), &wheel);
}

TEST_F(PointerEvents, UIOverAColliderTakesTheTap) {
    SceneObject& mary = Box("mary", 0, 0, kTap, /*sortingOrder=*/100);
    mary.GetTransform().SetLocalScale({3, 3, 1});  // 216 pixels square, larger than the button
    SceneObject& canvas = t->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& button = t->CreateObject("Button", &canvas);
    button.AddComponent<UIRect>().size = {200, 100};  // the middle of the screen, over mary
    button.AddComponent<Image>();
    button.AddComponent<PointerProbe>(journal, "button", kTap);
    SceneObject& label = t->CreateObject("Label", &canvas);
    UIRect& labelRect = label.AddComponent<UIRect>();  // the whole screen, but text lets taps through
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    label.AddComponent<Text>().text = "Hello";

    Tap(ScreenOf(mary));
    EXPECT_EQ(journal, EventJournal{"button.tap1"});
    journal.clear();
    Tap(ScreenOf(mary) + Vector2{0, 80});  // on mary, above the button
    EXPECT_EQ(journal, EventJournal{"mary.tap1"});
}

TEST_F(PointerEvents, WithoutACameraOnlyUIIsHit) {
    SceneObject& mary = Box("mary", 0, 0, kTap);
    const Vector2 at = ScreenOf(mary);
    camera->Object().SetActive(false);
    Tap(at);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(t->Pointer().HitTest(at), nullptr);
}

}  // namespace
}  // namespace plimble
