// The puzzle's flow: stickers out three at a time, the end at the last placement, the hint
// hand of the first play-through and its stroke, a replay that takes the last balloons away,
// and two placements in one frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleRig.h"
#include "core/GameManager.h"
#include "games/HintPath.h"
#include "games/BalloonGameDefault.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace plimble {
namespace {

using testing::PuzzleRig;

std::vector<int> OutStickers(const PuzzleRig& rig, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        if (rig.Sticker(i).ActiveSelf()) out.push_back(i);
    return out;
}

bool HasChild(const SceneObject& object, const std::string& name) { return object.FindChild(name) != nullptr; }

TEST(PuzzleGame, StickersComeOutThreeAtATimeAndTheLastPlacementEndsThePlay) {
    struct Case {
        int n;
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {3, {{0, 1, 2}}},
        {4, {{0, 1, 2}, {3}}},
        {7, {{0, 1, 2}, {3, 4, 5}, {6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stickers: " + std::to_string(c.n));
        PuzzleRig rig(c.n);
        for (int i = 0; i < c.n; ++i) EXPECT_TRUE(rig.Character(i).ActiveSelf()) << "the scene opens on the full picture";
        const double start = rig.t.Time();
        rig.WaitForSticker(0);
        // 0.5 s, 0.38 s per character, 0.5 s, 0.28 s: each wait may end up to a frame late.
        EXPECT_NEAR(rig.t.Time() - start, 0.5 + 0.38 * c.n + 0.5 + 0.28, 0.02 * (c.n + 3));
        for (int i = 0; i < c.n; ++i) EXPECT_FALSE(rig.Character(i).ActiveSelf());

        int placed = 0;
        for (const std::vector<int>& group : c.groups) {
            rig.WaitForSticker(group.back());
            rig.t.RunFrames(2);
            EXPECT_EQ(OutStickers(rig, c.n), group);
            for (int i : group) {
                rig.DropOn(i, i);
                ++placed;
                rig.t.Frame();
                EXPECT_EQ(PuzzleGame::stickerCompleteCounter, placed);
                EXPECT_TRUE(rig.Character(i).ActiveSelf());
            }
        }
        // The end: balloons after 0.1 s, the falling effect 0.1 s later, the panel 2.8 s after.
        rig.t.RunUntil(rig.t.Time() + 0.15);
        EXPECT_TRUE(HasChild(rig.Game().Object(), "Balloons"));
        EXPECT_FALSE(HasChild(rig.Game().Object(), "Falling"));
        rig.t.RunUntil(rig.t.Time() + 0.1);
        EXPECT_TRUE(HasChild(rig.Game().Object(), "Falling"));
        EXPECT_FALSE(rig.RestartPanel().ActiveSelf());
        rig.t.RunUntil(rig.t.Time() + 2.85);
        EXPECT_TRUE(rig.RestartPanel().ActiveSelf());
        EXPECT_TRUE(OutStickers(rig, c.n).empty()) << "no group is started after the last";
    }
}

TEST(PuzzleGame, TheSecondGroupOfFourWaitsOnceForItsOneSticker) {
    PuzzleRig rig(4);
    rig.WaitForSticker(2);
    for (int i = 0; i < 3; ++i) rig.DropOn(i, i);
    const double placed = rig.t.Time();
    rig.WaitForSticker(3);
    EXPECT_NEAR(rig.t.Time() - placed, 0.5 + 0.28, 0.05);
}

TEST(PuzzleGame, TheHintHandBelongsToTheFirstPlayThroughAndAReplayHidesThePictureAgain) {
    PuzzleRig rig(3);
    rig.WaitForSticker(2);
    rig.t.Frame();
    ASSERT_TRUE(SceneManagerPuzzle::instance->HintHand()) << "shown once the first group is out";

    // The first drag of a sticker takes the hand away.
    rig.Finger(rig.ScreenPoint(rig.Sticker(0)), rig.ScreenPoint(rig.Shadow(0)));
    EXPECT_FALSE(SceneManagerPuzzle::instance->HintHand());
    rig.DropOn(1, 1);
    rig.DropOn(2, 2);
    rig.t.RunUntil(rig.t.Time() + 3.2);
    ASSERT_TRUE(rig.RestartPanel().ActiveSelf());
    ASSERT_FALSE(rig.t->FindComponents<BalloonGameDefault>().empty());

    rig.Game().ReStart();
    rig.t.Frame();
    EXPECT_TRUE(rig.t->FindComponents<BalloonGameDefault>().empty()) << "the last round's balloons stop";
    EXPECT_EQ(rig.t->Find("Puzzle/Falling"), nullptr) << "and its falling things go";
    EXPECT_FALSE(rig.RestartPanel().ActiveSelf());
    EXPECT_EQ(PuzzleGame::stickerCompleteCounter, 0);
    std::vector<double> hidden(3, -1);
    const double limit = rig.t.Time() + 6;
    while (rig.t.Time() < limit && !rig.Sticker(0).ActiveSelf()) {
        rig.t.Frame();
        for (int i = 0; i < 3; ++i)
            if (hidden[static_cast<size_t>(i)] < 0 && !rig.Character(i).ActiveSelf()) {
                hidden[static_cast<size_t>(i)] = rig.t.Time();
                EXPECT_EQ(rig.ServiceClip(), "puzzle_hide");
            }
    }
    EXPECT_NEAR(hidden[1] - hidden[0], 0.38, 0.02) << "one by one again";
    EXPECT_NEAR(hidden[2] - hidden[1], 0.38, 0.02);
    rig.WaitForSticker(2);
    rig.t.RunFrames(2);
    EXPECT_FALSE(SceneManagerPuzzle::instance->HintHand()) << "no hint in a replay";
    EXPECT_EQ(rig.Game().GameTimesPlayed(), 2);
}

// The hand's authored stroke, start, bulge and end, carried onto one from a sticker to its shadow.
TEST(PuzzleGame, TheHintHandsStrokeRunsFromTheStickerToItsShadow) {
    testing::TestWorld t;
    SceneObject& hint = t->CreateObject("Hint");
    hint.GetTransform().SetPosition({1, 0, 0});
    SceneObject& hand = t->CreateObject("Hand", &hint);
    HintPath& path = hint.AddComponent<HintPath>();
    path.hand = &hand;
    path.strokeFrom = {0, 0, 0};
    path.strokeTo = {4, 0, 0};
    path.fingertip = 0.5f;
    path.Point({-6, 2, 0}, {-6, -4, 0});  // straight down, 6 long
    struct Case {
        Vector3 authored, world;
    };
    for (const Case c : {Case{{0, 0, 0}, {-6, 1.5f, 0}}, Case{{2, 1, 0}, {-5, -1.5f, 0}}, Case{{4, 0, 0}, {-6, -4.5f, 0}}}) {
        hand.GetTransform().SetLocalPosition(c.authored);
        t.Frame();
        const Vector3 at = hand.GetTransform().Position();
        EXPECT_NEAR(at.x, c.world.x, 1e-4f);
        EXPECT_NEAR(at.y, c.world.y, 1e-4f);
    }
}

TEST(PuzzleGame, AStickerPlacedBeforeTheFirstGroupIsOutKeepsTheHintAway) {
    PuzzleRig rig(3);
    rig.WaitForSticker(0);
    rig.DropOn(0, 0);
    rig.WaitForSticker(2);
    rig.t.RunFrames(2);
    EXPECT_FALSE(SceneManagerPuzzle::instance->HintHand());
}

// Two fingers can land two stickers in one frame; the count then moves by two, and the
// next group and the end must still come.
TEST(PuzzleGame, TwoPlacementsInOneFrameStillBringTheNextGroupAndTheEnd) {
    PuzzleRig rig(4);
    rig.WaitForSticker(2);
    rig.DropOn(0, 0);
    rig.t.Frame();
    rig.DropOn(1, 1);
    rig.DropOn(2, 2);
    rig.WaitForSticker(3, 2);
    rig.DropOn(3, 3);
    rig.t.RunUntil(rig.t.Time() + 3.2);
    EXPECT_TRUE(rig.RestartPanel().ActiveSelf());
}

// A scene visited with no puzzle service alive and an app controller without a falling
// effect plays through all the same, silently.
TEST(PuzzleGame, APuzzleWithoutItsServiceOrFallingEffectStillEnds) {
    PuzzleRig rig(3);
    GameManager::instance->fallingObjectPrefabs.clear();
    rig.t->Destroy(SceneManagerPuzzle::instance->Object());
    rig.t.Frame();
    ASSERT_FALSE(SceneManagerPuzzle::instance);
    rig.WaitForSticker(2);
    for (int i = 0; i < 3; ++i) rig.DropOn(i, i);
    rig.t.RunUntil(rig.t.Time() + 3.2);
    EXPECT_TRUE(rig.RestartPanel().ActiveSelf());
    EXPECT_FALSE(HasChild(rig.Game().Object(), "Balloons"));
}

}  // namespace
}  // namespace plimble
