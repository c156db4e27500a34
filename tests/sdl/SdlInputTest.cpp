// The window's mouse and touch events as the engine's touches: each physical press once,
// seen down before it is seen up, in pixels with the origin at the bottom left.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "sdl/SdlInput.h"
#include "platform/input/Input.h"

namespace plimble {
namespace {

constexpr SDL_TouchID kScreen = 7;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 device = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = device;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 device = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = device;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = kScreen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 640 x 360 window whose drawable has twice the pixels (a high-density screen).
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { input_.SetScreen(640, 360, 1280, 720); }
    const std::vector<Touch>& Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input_.Handle(e);
        input_.ApplyTo(engine_);
        return engine_.Touches();
    }
    SdlInput input_;
    Input engine_;
};

void ExpectTouch(const Touch& touch, int id, TouchPhase phase, Vector2 position) {
    EXPECT_EQ(touch.fingerId, id);
    EXPECT_EQ(touch.phase, phase);
    EXPECT_EQ(touch.position, position);
}

TEST_F(SdlInputTest, QuickClickIsSeenDownThenUpThenGone) {
    // Down and up between two frames, the mouse having moved in between.
    auto first = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60), MouseButton(SDL_MOUSEBUTTONUP, 110, 60)});
    ASSERT_EQ(first.size(), 1u);
    ExpectTouch(first[0], 0, TouchPhase::Began, {200, 600});  // where it went down, y from the bottom
    EXPECT_TRUE(engine_.MouseButtonHeld());
    EXPECT_TRUE(engine_.MouseButtonPressedThisFrame());

    auto second = Frame({});
    ASSERT_EQ(second.size(), 1u);
    ExpectTouch(second[0], 0, TouchPhase::Ended, {220, 600});
    EXPECT_FALSE(engine_.MouseButtonHeld());
    EXPECT_FALSE(engine_.MouseButtonPressedThisFrame());
    EXPECT_EQ(engine_.MousePosition(), (Vector2{220, 600}));

    EXPECT_TRUE(Frame({}).empty());
}

TEST_F(SdlInputTest, DragMovesThenStaysThenEnds) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    auto moved = Frame({MouseMotion(20, 10), MouseMotion(30, 20)});
    ASSERT_EQ(moved.size(), 1u);
    ExpectTouch(moved[0], 0, TouchPhase::Moved, {60, 680});
    auto still = Frame({});
    ASSERT_EQ(still.size(), 1u);
    ExpectTouch(still[0], 0, TouchPhase::Stationary, {60, 680});
    auto ended = Frame({MouseButton(SDL_MOUSEBUTTONUP, 30, 20)});
    ASSERT_EQ(ended.size(), 1u);
    ExpectTouch(ended[0], 0, TouchPhase::Ended, {60, 680});
    // Motion with no button down moves the mouse and no touch.
    EXPECT_TRUE(Frame({MouseMotion(320, 180)}).empty());
    EXPECT_EQ(engine_.MousePosition(), (Vector2{640, 360}));
}

TEST_F(SdlInputTest, SyntheticEventsAreDroppedSoEachPressCountsOnce) {
    // A finger on the screen, with the mouse events SDL would make of it, and a mouse click
    // with the touch SDL would make of that.
    auto frame = Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_TOUCH_MOUSEID),
                        MouseMotion(320, 180, SDL_TOUCH_MOUSEID), MouseButton(SDL_MOUSEBUTTONDOWN, 64, 36),
                        Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(frame.size(), 2u);
    ExpectTouch(frame[0], 0, TouchPhase::Began, {640, 360});  // the finger
    ExpectTouch(frame[1], 1, TouchPhase::Began, {128, 648});  // the mouse
    auto lifted = Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 320, 180, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(lifted.size(), 2u);
    EXPECT_EQ(lifted[0].phase, TouchPhase::Ended);
    EXPECT_EQ(lifted[1].phase, TouchPhase::Stationary) << "the mouse is still down";
}

TEST_F(SdlInputTest, TouchTakesTheLowestIdNotInUse) {
    Frame({Finger(SDL_FINGERDOWN, 10, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 11, 0.2f, 0.2f)});
    // The first lifts, and a third goes down before the frame that lists the first as ended,
    // where its id is still in use.
    auto frame = Frame({Finger(SDL_FINGERUP, 10, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 12, 0.3f, 0.3f)});
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].fingerId, 0);
    EXPECT_EQ(frame[0].phase, TouchPhase::Ended);
    EXPECT_EQ(frame[2].fingerId, 2);
    EXPECT_EQ(frame[2].phase, TouchPhase::Began);
    // Once it is gone, its id is free again.
    auto next = Frame({Finger(SDL_FINGERDOWN, 13, 0.4f, 0.4f)});
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[2].fingerId, 0);
    EXPECT_EQ(next[2].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, LosingTheFocusCancelsEveryTouch) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto frame = Frame({focus});
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(frame[1].phase, TouchPhase::Cancelled);
    EXPECT_FALSE(engine_.MouseButtonHeld());
    // The release that follows outside the window finds nothing to end.
    EXPECT_TRUE(Frame({MouseButton(SDL_MOUSEBUTTONUP, 10, 10)}).empty());
}

}  // namespace
}  // namespace plimble
