// Stickers and shadows under a finger: the correct drop, the wrong one and the press without
// a move with their clips, two fingers, the screen margins (a finger far off the screen
// too), the home column, the sizes while held, the glide home over a long frame, a sticker
// put away under a finger, a shadow brought back after taking its sticker, and the shadow's
// highlight.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PuzzleRig.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace plimble {
namespace {

using testing::PuzzleRig;

// Compares the axes one by one, so a failure names the axis that is off. The default tolerance
// absorbs float rounding on the way through screen and world points.
void ExpectAt(Vector3 actual, Vector3 expected, float within = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}

// Lets the wrong-dropped sticker glide until it rests.
void Settle(PuzzleRig& rig, int i) {
    // The cap of 600 frames turns a sticker that never rests into a failed check instead of an
    // endless loop. A sticker already at rest passes without a frame being run.
    for (int f = 0; f < 600 && rig.StickerDrag(i).IsMoving(); ++f) rig.t.Frame();
    EXPECT_FALSE(rig.StickerDrag(i).IsMoving());
}

TEST(DragDrop, AStickerDraggedOntoItsShadowIsPutAwayAndItsCharacterShown) {
    PuzzleRig rig(3);
    // Sticker 2 is the last of the first group, so once it is out all three can be dragged.
    rig.WaitForSticker(2);
    rig.DragOnto(0, 0);
    Drag& sticker = rig.StickerDrag(0);
    EXPECT_EQ(PuzzleGame::stickerCompleteCounter, 1);
    EXPECT_FALSE(rig.Sticker(0).ActiveSelf());
    // Although inactive, the sticker has already been moved back home, with its drag flags
    // cleared, so a replay can show it again as it is.
    ExpectAt(rig.Sticker(0).GetTransform().Position(), sticker.defaultPosition);
    EXPECT_FALSE(sticker.isDropped);
    EXPECT_FALSE(sticker.isDragged);
    EXPECT_TRUE(rig.Character(0).ActiveSelf());
    EXPECT_FALSE(rig.Shadow(0).ActiveSelf()) << "its highlight object, the shadow itself, is put away";
    EXPECT_NE(rig.t->Find("Spark"), nullptr);
    EXPECT_EQ(rig.ServiceClip(), "puzzle_correct") << "the correct-drop clip replaces the release's";
}

// The finger lifts outside the shadow's catch box, so the engine delivers no drop there: the
// sticker, taken by its edge, still lies mostly on its shadow, and the shadow takes it.
TEST(DragDrop, AStickerLetGoMostlyOnItsShadowIsTakenThoughTheFingerIsOff) {
    struct Case {
        float grab, lift;  // pixels right of the sticker's and the shadow's centres
        bool caught;
    };
    for (const Case c : {Case{20, 80, true}, Case{20, 110, false}, Case{0, 49, true}}) {
        SCOPED_TRACE(c.lift);
        PuzzleRig rig(3);
        rig.WaitForSticker(2);
        rig.Finger(rig.ScreenPoint(rig.Sticker(0)) + Vector2{c.grab, 0}, rig.ScreenPoint(rig.Shadow(0)) + Vector2{c.lift, 0},
                   40);  // small steps: the sticker starts following a step behind the finger
        EXPECT_EQ(PuzzleGame::stickerCompleteCounter, c.caught ? 1 : 0);
        EXPECT_EQ(rig.Sticker(0).ActiveSelf(), !c.caught);
        EXPECT_EQ(rig.Character(0).ActiveSelf(), c.caught);
        EXPECT_EQ(rig.ServiceClip(), c.caught ? "puzzle_correct" : "puzzle_wrong");
    }
}

TEST(DragDrop, AStickerOnAnotherShadowGlidesHomeWithTheWrongDropClip) {
    PuzzleRig rig(3);
    rig.WaitForSticker(2);
    // Home is read before the drag, so the end of the glide is compared with a value the drag
    // cannot have changed.
    const Vector3 home = rig.StickerDrag(0).defaultPosition;
    rig.DragOnto(0, 1);
    EXPECT_EQ(PuzzleGame::stickerCompleteCounter, 0);
    EXPECT_EQ(rig.ServiceClip(), "puzzle_wrong");
    EXPECT_TRUE(rig.Sticker(0).ActiveSelf());
    EXPECT_TRUE(rig.Shadow(1).ActiveSelf());
    Settle(rig, 0);
    ExpectAt(rig.Sticker(0).GetTransform().Position(), home);
    // At rest the sticker is ready for the next grab: its collider takes touches and its sorting
    // order is back from the 2 it has while held.
    EXPECT_TRUE(rig.Sticker(0).GetComponent<Collider2D>()->Enabled());
    EXPECT_EQ(rig.Sticker(0).GetComponent<SpriteRenderer>()->sortingOrder, 1);
}

TEST(DragDrop, APressWithoutAMoveSelectsThenLetsGoWithTheWrongDropClip) {
    PuzzleRig rig(3);
    rig.WaitForSticker(2);
    rig.t.Frame();
    SceneObject& sticker = rig.Sticker(0);
    const Vector3 home = sticker.GetTransform().Position();
    const Vector2 at = rig.ScreenPoint(sticker);
    Input& input = rig.t->GetInput();
    // Began and Ended come at the same point with no Moved between them, so the sticker is pressed
    // and released without having been dragged.
    input.SetTouches({Touch{0, at, TouchPhase::Began}});
    rig.t.Frame();
    EXPECT_EQ(rig.ServiceClip(), "puzzle_select");
    EXPECT_TRUE(rig.StickerDrag(0).isDragged);
    // Order 2 lifts the held sticker above those resting at order 1.
    EXPECT_EQ(sticker.GetComponent<SpriteRenderer>()->sortingOrder, 2);
    ExpectAt(sticker.GetTransform().LocalScale(), {1, 1, 1});
    // The shadow's highlight is checked one frame after the press, which gives the shadow a frame
    // of its own to notice the held sticker.
    rig.t.Frame();
    EXPECT_TRUE(rig.Shadow(0).GetComponent<SpriteRenderer>()->Enabled()) << "its shadow lights up";
    EXPECT_FLOAT_EQ(rig.Shadow(0).GetComponent<SpriteRenderer>()->color.a, Drop::kHighlightAlpha);

    input.SetTouches({Touch{0, at, TouchPhase::Ended}});
    rig.t.Frame();
    // Ended is shown for one frame and the list is then emptied, the same sequence the rig's
    // Finger uses.
    input.SetTouches({});
    rig.t.Frame();
    EXPECT_EQ(rig.ServiceClip(), "puzzle_wrong") << "the select clip is cut by the wrong-drop clip";
    EXPECT_FALSE(rig.StickerDrag(0).isDragged);
    ExpectAt(sticker.GetTransform().LocalScale(), {0.8f, 0.8f, 1});
    EXPECT_FALSE(rig.Shadow(0).GetComponent<SpriteRenderer>()->Enabled());
    Settle(rig, 0);
    ExpectAt(sticker.GetTransform().Position(), home);
}

TEST(DragDrop, WithTwoFingersDownTheStickerStopsFollowing) {
    PuzzleRig rig(3);
    rig.WaitForSticker(2);
    rig.t.Frame();
    const Vector2 from = rig.ScreenPoint(rig.Sticker(0));
    Input& input = rig.t->GetInput();
    input.SetTouches({Touch{0, from, TouchPhase::Began}});
    rig.t.Frame();
    input.SetTouches({Touch{0, from + Vector2{60, 0}, TouchPhase::Moved}});
    rig.t.Frame();
    // The place reached with one finger down, 60 pixels from the start. The sticker must still be
    // here after two frames with a second finger on the screen.
    const Vector3 held = rig.Sticker(0).GetTransform().Position();
    // The first finger goes on moving while the second is down, to 120 and then 180 pixels, so a
    // sticker still following would be caught.
    input.SetTouches({Touch{0, from + Vector2{120, 0}, TouchPhase::Moved}, Touch{1, {900, 300}, TouchPhase::Began}});
    rig.t.Frame();
    input.SetTouches({Touch{0, from + Vector2{180, 0}, TouchPhase::Moved}, Touch{1, {900, 300}, TouchPhase::Stationary}});
    rig.t.Frame();
    ExpectAt(rig.Sticker(0).GetTransform().Position(), held);
    input.SetTouches({Touch{0, from + Vector2{240, 0}, TouchPhase::Moved}});
    rig.t.Frame();
    // The finger is now 180 pixels to the right of where the sticker was held. A move of more than
    // one unit shows it caught up and did not merely twitch.
    EXPECT_GT(rig.Sticker(0).GetTransform().Position().x, held.x + 1) << "it follows again once one finger lifts";
}

TEST(DragDrop, ThePointerIsHeldInsideTheScreenMargins) {
    PuzzleRig rig(3);  // 1280 x 720: 60 pixels at the sides, 70 at the bottom, 42 at the top
    const Drag& sticker = rig.StickerDrag(0);
    struct Case {
        Vector2 pointer, held;
    };
    const Case cases[] = {
        {{0, 0}, {60, 70}},        {{1280, 720}, {1220, 678}}, {{-50, 800}, {60, 678}},
        {{1300, -10}, {1220, 70}}, {{640, 360}, {640, 360}},
    };
    for (const Case& c : cases) {
        const Vector2 held = sticker.ClampToWindow(c.pointer);
        EXPECT_FLOAT_EQ(held.x, c.held.x);
        EXPECT_FLOAT_EQ(held.y, c.held.y);
    }
}

TEST(DragDrop, AStickerDraggedFarOffTheScreenStaysOnIt) {
    const Vector2 far[] = {{99999, 99999}, {-99999, -99999}, {99999, -99999}, {-99999, 99999}, {2000, 360}};
    for (const Vector2 to : far) {
        SCOPED_TRACE(::testing::Message() << "to " << to.x << ", " << to.y);
        PuzzleRig rig(3);
        rig.WaitForSticker(2);
        rig.t.Frame();
        const Vector2 from = rig.ScreenPoint(rig.Sticker(0));
        Input& input = rig.t->GetInput();
        input.SetTouches({Touch{0, from, TouchPhase::Began}});
        rig.t.Frame();
        for (int frame = 0; frame < 3; ++frame) {
            input.SetTouches({Touch{0, to, frame == 0 ? TouchPhase::Moved : TouchPhase::Stationary}});
            rig.t.Frame();
            const Vector2 at = rig.ScreenPoint(rig.Sticker(0));
            EXPECT_TRUE(at.x >= 0 && at.x <= 1280 && at.y >= 0 && at.y <= 720) << "at " << at.x << ", " << at.y;
        }
    }
}

TEST(DragDrop, StickersLeftOrRightOfTheMarginColumnHaveTheirHomeThere) {
    PuzzleRig rig(3, 1920, 1080);
    // 1920 div 100 is 19; seven of those is the column at pixel 133. World x 4 is below 133
    // too, so it goes there as well.
    const float column = Camera::Main(rig.t.world())->ScreenToWorldPoint({133, 0, 10}).x;
    EXPECT_FLOAT_EQ(rig.StickerDrag(0).defaultPosition.x, column);
    SceneObject& right = rig.t->CreateObject("Right");
    // Position, sprite and collider are in place before Drag is added, because the home is worked
    // out from the position at that moment.
    right.GetTransform().SetPosition({4, 2, 0});
    right.AddComponent<SpriteRenderer>();
    right.AddComponent<BoxCollider2D>();
    Drag& drag = right.AddComponent<Drag>();
    // No frame has run since Drag was added, so the home is already set here. Its x is moved to
    // the column while its y stays at 2, and the object itself is moved along with it.
    EXPECT_FLOAT_EQ(drag.defaultPosition.x, column);
    EXPECT_FLOAT_EQ(drag.defaultPosition.y, 2);
    ExpectAt(right.GetTransform().Position(), drag.defaultPosition);
}

TEST(DragDrop, AStickerHeldGrowsToItsDragSize) {
    PuzzleRig rig(3);
    struct Case {
        float scale, held;
    };
    // The cases fit a growth of 1.2 times with a floor of 1: 0.8 would give 0.96 and is raised to
    // 1, 1.5 gives 1.8 and 1 gives 1.2. The z scale stays at 1.
    for (const Case c : {Case{0.8f, 1}, Case{1.5f, 1.8f}, Case{1, 1.2f}}) {
        rig.Sticker(0).GetTransform().SetLocalScale({c.scale, c.scale, 1});
        const Vector3 size = rig.StickerDrag(0).SetDragSize();
        EXPECT_FLOAT_EQ(size.x, c.held);
        EXPECT_FLOAT_EQ(size.y, c.held);
        EXPECT_FLOAT_EQ(size.z, 1);
    }
}

// A finger already down as a puzzle appears presses a sticker before its first frame, and the
// puzzle puts the sticker away under it at its start, so the sticker never hears the lift.
TEST(DragDrop, AStickerPressedAsItAppearsAndPutAwayHeldComesBackAtRest) {
    PuzzleRig rig(3);
    SceneObject& piece = rig.t->CreateObject("Early");
    // The rig's own stickers are still put away at this point, so the one at y 0.5 in the same
    // column cannot take the press.
    piece.GetTransform().SetPosition({-7, 0, 0});
    // A size other than the rig's 0.8 shows that the sticker returns to its own scale and not to a
    // fixed one.
    piece.GetTransform().SetLocalScale({0.66f, 0.66f, 1});
    piece.AddComponent<SpriteRenderer>();
    piece.AddComponent<BoxCollider2D>();
    Drag& drag = piece.AddComponent<Drag>();
    const Vector2 at = rig.ScreenPoint(piece);
    Input& input = rig.t->GetInput();
    input.SetTouches({Touch{0, at, TouchPhase::Began}});
    rig.t.Frame();  // the press comes before the sticker's first frame
    ASSERT_TRUE(drag.isDragged);
    input.SetTouches({Touch{0, at + Vector2{40, 0}, TouchPhase::Moved}});
    rig.t.Frame();
    // From here until it is active again the sticker gets no touches, and the Ended below falls
    // within that gap.
    piece.SetActive(false);
    input.SetTouches({Touch{0, at + Vector2{40, 0}, TouchPhase::Ended}});
    rig.t.Frame();
    input.SetTouches({});
    piece.SetActive(true);
    rig.t.Frame();
    EXPECT_FALSE(drag.isDragged);
    // The lift was missed, so scale, sorting order and collider must have been restored by the
    // sticker's being put away or coming back.
    ExpectAt(piece.GetTransform().LocalScale(), {0.66f, 0.66f, 1});
    EXPECT_EQ(piece.GetComponent<SpriteRenderer>()->sortingOrder, 1);
    EXPECT_TRUE(piece.GetComponent<Collider2D>()->Enabled()) << "it can be grabbed again";
    // The point is measured anew, because the sticker may no longer be where the first press found
    // it. The press must enlarge it from 0.66 to 1 as usual.
    input.SetTouches({Touch{0, rig.ScreenPoint(piece), TouchPhase::Began}});
    rig.t.Frame();
    ExpectAt(piece.GetTransform().LocalScale(), {1, 1, 1});
}

TEST(DragDrop, ALongFrameCarriesTheGlidingStickerPastHomeBeforeItSettles) {
    PuzzleRig rig(3);
    rig.WaitForSticker(2);
    const Vector3 home = rig.StickerDrag(0).defaultPosition;
    rig.DragOnto(0, 1);
    // DragOnto has already run the release frame and one more, so this is what remains of the way
    // after the glide has begun.
    const float away = rig.Sticker(0).GetTransform().Position().x - home.x;
    ASSERT_GT(away, 1);
    // The frame rate drops after the drag, so just the glide sees long frames. With 4 units left,
    // one frame moves 6 and lands 2 beyond home.
    rig.t.SetFps(4);  // 6 x 0.25: one and a half times the way home in one frame
    rig.t.Frame();
    EXPECT_NEAR(rig.Sticker(0).GetTransform().Position().x - home.x, -0.5f * away, 1e-3f);
    // At this rate each frame leaves minus half the distance, such as 4, -2, 1, -0.5, so the
    // sticker swings around home and still comes to rest.
    Settle(rig, 0);
    ExpectAt(rig.Sticker(0).GetTransform().Position(), home);
}

// Taking its sticker puts the shadow itself away (it carries its highlight); brought back
// with the sticker, as a replay does, it judges no release from the drag of the last round.
TEST(DragDrop, AShadowBroughtBackAfterTakingItsStickerLeavesTheStickerOut) {
    PuzzleRig rig(3);
    rig.WaitForSticker(2);
    rig.DragOnto(0, 0);
    ASSERT_FALSE(rig.Shadow(0).ActiveSelf());
    rig.Shadow(0).SetActive(true);
    rig.Sticker(0).SetActive(true);
    rig.t.RunFrames(3);
    EXPECT_EQ(PuzzleGame::stickerCompleteCounter, 1);
    EXPECT_TRUE(rig.Sticker(0).ActiveSelf());
    EXPECT_FALSE(rig.Shadow(0).GetComponent<SpriteRenderer>()->Enabled()) << "unlit";
}

TEST(DragDrop, AShadowWhoseStickerIsPutAwayNeverLightsUp) {
    PuzzleRig rig(4);
    rig.WaitForSticker(2);
    // Sticker 3 is not out yet: even a stray flag on it lights nothing.
    rig.StickerDrag(3).isDragged = true;
    // Several frames pass so that the shadow has had the chance to react to the flag.
    rig.t.RunFrames(3);
    EXPECT_FALSE(rig.ShadowDrop(3).Object().GetComponent<SpriteRenderer>()->Enabled());
}

}  // namespace
}  // namespace plimble
