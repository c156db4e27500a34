// The swipe detector: the threshold, horizontal against vertical drags, one flag per touch
// for one frame, the mouse standing in for a lost touch, and the master switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "motion/Swipe.h"
#include "platform/input/Input.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr Vector2 kStart{600, 300};  // pixels

// A detector on its own object, switched on, and a finger to drag with.
struct SwipeRig {
    SwipeRig() { swipe.enableSwipe = true; }

    // One frame with the first finger at `position` in `phase` and no other finger down.
    void Finger(TouchPhase phase, Vector2 position) { Fingers({Touch{0, position, phase}}); }
    void Fingers(std::vector<Touch> touches) {
        t->GetInput().SetTouches(std::move(touches));
        t.Frame();
    }
    void NoFinger() { Fingers({}); }
    // The flag raised in the last frame: "left", "right", "" or "both".
    [[nodiscard]] std::string Flag() const {
        if (swipe.SwipeLeft() && swipe.SwipeRight()) return "both";
        return swipe.SwipeLeft() ? "left" : swipe.SwipeRight() ? "right" : "";
    }

    TestWorld t;
    Swipe& swipe = t->CreateObject("Swipe").AddComponent<Swipe>();
};

TEST(Swipe, DragPastTheThresholdRaisesOneFlagForOneFrameAndEndsTheDrag) {
    struct Case {
        const char* name;
        float swipeDistance;  // pixels, as set in the scene
        Vector2 drag;         // pixels from the start
        const char* flag;     // raised in the frame the finger reaches `drag`
        const char* further;  // raised when the same finger then goes on to 400 pixels left of the start
    };
    const Case cases[] = {
        {"default threshold, 151 left", 0, {-151, 0}, "left", ""},
        {"default threshold, exactly 150 left", 0, {-150, 0}, "", "left"},
        {"151 right", 0, {151, 0}, "right", ""},
        {"200 straight up", 0, {0, 200}, "", ""},
        {"exactly 45 degrees", 0, {150, 150}, "", ""},
        {"scene threshold 80, 81 left", 80, {-81, 0}, "left", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeRig rig;
        rig.swipe.swipeDistance = c.swipeDistance;
        rig.Finger(TouchPhase::Began, kStart);
        EXPECT_EQ(rig.Flag(), "");
        rig.Finger(TouchPhase::Moved, kStart + c.drag);
        EXPECT_EQ(rig.Flag(), c.flag);
        rig.Finger(TouchPhase::Stationary, kStart + c.drag);
        EXPECT_EQ(rig.Flag(), "") << "a flag lives for one frame";
        rig.Finger(TouchPhase::Moved, kStart + Vector2{-400, c.drag.y});
        EXPECT_EQ(rig.Flag(), c.further);
    }
}

TEST(Swipe, AShortDragLetGoRaisesNothingAndKeepsItsMagnitude) {
    SwipeRig rig;
    rig.Finger(TouchPhase::Began, kStart);
    rig.Finger(TouchPhase::Moved, kStart + Vector2{-60, 80});
    EXPECT_FLOAT_EQ(rig.swipe.magnitude, 100);
    // The lift ends the drag before it is measured: where the finger left is not a drag.
    rig.Finger(TouchPhase::Ended, kStart + Vector2{-300, 0});
    rig.NoFinger();
    EXPECT_EQ(rig.Flag(), "");
    EXPECT_FLOAT_EQ(rig.swipe.magnitude, 100);
    EXPECT_FLOAT_EQ(rig.swipe.swipeDistance, Swipe::kDefaultSwipeDistance);
}

TEST(Swipe, OnlyTheFirstTouchIsRead) {
    SwipeRig rig;
    rig.Fingers({Touch{0, kStart, TouchPhase::Began}, Touch{1, kStart, TouchPhase::Began}});
    rig.Fingers({Touch{0, kStart, TouchPhase::Stationary}, Touch{1, kStart + Vector2{-300, 0}, TouchPhase::Moved}});
    EXPECT_EQ(rig.Flag(), "");
    // A second finger's lift does not end the first finger's drag.
    rig.Fingers({Touch{0, kStart, TouchPhase::Stationary}, Touch{1, kStart, TouchPhase::Ended}});
    rig.Finger(TouchPhase::Moved, kStart + Vector2{200, 0});
    EXPECT_EQ(rig.Flag(), "right");
}

TEST(Swipe, TheHeldMouseStandsInOnlyForATouchThatIsNoLongerReported) {
    SwipeRig rig;
    // The mouse alone never begins a drag.
    rig.t->GetInput().SetMouse(kStart, true, true);
    rig.NoFinger();
    rig.t->GetInput().SetMouse(kStart + Vector2{-300, 0}, true, false);
    rig.NoFinger();
    EXPECT_EQ(rig.Flag(), "");

    rig.Finger(TouchPhase::Began, kStart);
    rig.t->GetInput().SetMouse(kStart + Vector2{-100, 0}, false, false);
    rig.NoFinger();
    EXPECT_EQ(rig.Flag(), "") << "neither a touch nor a held button: nothing is measured";
    rig.t->GetInput().SetMouse(kStart + Vector2{-200, 0}, true, false);
    rig.NoFinger();
    EXPECT_EQ(rig.Flag(), "left");
}

TEST(Swipe, WhileDisabledTouchesAreIgnoredAndNothingIsCleared) {
    SwipeRig rig;
    rig.Finger(TouchPhase::Began, kStart);
    rig.Finger(TouchPhase::Moved, kStart + Vector2{-200, 0});
    ASSERT_EQ(rig.Flag(), "left");
    rig.swipe.enableSwipe = false;
    rig.Finger(TouchPhase::Ended, kStart + Vector2{-200, 0});
    EXPECT_EQ(rig.Flag(), "left") << "the old flag stays up while the detector is off";
    rig.Finger(TouchPhase::Began, kStart);
    rig.Finger(TouchPhase::Moved, kStart + Vector2{300, 0});
    EXPECT_EQ(rig.Flag(), "left");
    rig.swipe.enableSwipe = true;
    rig.Finger(TouchPhase::Stationary, kStart);
    EXPECT_EQ(rig.Flag(), "") << "the first enabled frame clears it";

    // A drag begun before switching off goes on from its old start once switched on again.
    rig.Finger(TouchPhase::Began, kStart);
    rig.Finger(TouchPhase::Moved, kStart + Vector2{100, 0});
    rig.swipe.enableSwipe = false;
    rig.Finger(TouchPhase::Began, kStart + Vector2{400, 0});
    rig.Finger(TouchPhase::Ended, kStart + Vector2{400, 0});
    rig.swipe.enableSwipe = true;
    rig.Finger(TouchPhase::Moved, kStart + Vector2{160, 0});
    EXPECT_EQ(rig.Flag(), "right");
}

}  // namespace
}  // namespace plimble
