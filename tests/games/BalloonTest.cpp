// The balloon reward: the stream's timing and its stop, each balloon's removal, the sorting
// orders in pairs, one pop per balloon, and the burst colours.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/GameManager.h"
#include "games/BalloonGameDefault.h"
#include "games/BalloonTouch.h"
#include "motion/MoveObject.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

SceneObject& Reward(TestWorld& t) { return Instantiate(*t->GetServices().assets->Get<Template>("puzzle_balloons")); }

// A snapshot of borrowed pointers in child order; balloons come and go between frames, so take a
// fresh list after each frame.
std::vector<SceneObject*> Children(const SceneObject& parent) {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < parent.ChildCount(); ++i) out.push_back(parent.Child(i));
    return out;
}

// Looks only at the world's roots, so a burst counts only if it has no parent and carries exactly
// this name.
std::vector<SceneObject*> Bursts(TestWorld& t) {
    std::vector<SceneObject*> out;
    for (const auto& root : t->Roots())
        if (root->Name() == "Burst") out.push_back(root.get());
    return out;
}

TEST(BalloonGame, TwentyBalloonsComeOutOverTenSecondsAndEachIsGoneTwelveSecondsLater) {
    TestWorld t;
    SceneObject& reward = Reward(t);
    // Holds the balloons present after the last frame, each with the time it was first seen. The
    // pointers serve only as keys and are never followed, so an entry may outlast its balloon.
    std::map<const SceneObject*, double> madeAt;
    std::vector<double> made, gone;
    // The last balloon, out at about 9.51 s, goes at about 21.51 s; the seconds left over would
    // show a twenty-first.
    while (t.Time() < 25) {
        t.Frame();
        std::map<const SceneObject*, double> now;
        for (SceneObject* balloon : Children(reward)) {
            auto seen = madeAt.find(balloon);
            now[balloon] = seen == madeAt.end() ? t.Time() : seen->second;
            if (seen == madeAt.end()) made.push_back(t.Time());
        }
        // Must run before madeAt is replaced: a balloon in the old map but not in the new one left
        // during this frame.
        for (const auto& [balloon, at] : madeAt)
            if (!now.count(balloon)) gone.push_back(t.Time() - at);
        madeAt = now;
    }
    ASSERT_EQ(made.size(), 20u);
    // Nineteen gaps of half a second separate the first and last: 0.01 + 19 x 0.5 = 9.51. Times
    // are read only after a frame, hence the tolerance of one frame.
    EXPECT_NEAR(made.front(), 0.01, 1.0 / 60);
    EXPECT_NEAR(made.back(), 9.51, 1.0 / 60);
    ASSERT_EQ(gone.size(), 20u);
    for (double life : gone) EXPECT_NEAR(life, 12, 1.0 / 60 + 1e-6);
}

TEST(BalloonGame, BodyAndFaceTakeSortingOrdersInPairsAndTheSeventhStartsAgain) {
    TestWorld t;
    SceneObject& reward = Reward(t);
    // The seventh balloon is due at 0.01 + 6 x 0.5 = 3.01 s, and none is old enough to have gone,
    // so child i is still the i-th one made.
    t.RunUntil(3.2);
    const std::vector<SceneObject*> balloons = Children(reward);
    ASSERT_GE(balloons.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SceneObject& body = *balloons[i]->Child(0);
        // Balloon 0 takes 1 for the body and 2 for the face, balloon 5 takes 11 and 12, and
        // balloon 6 is back at 1 and 2.
        const int expected = 1 + 2 * static_cast<int>(i % 6);
        EXPECT_EQ(body.GetComponent<SpriteRenderer>()->sortingOrder, expected) << "balloon " << i;
        EXPECT_EQ(body.Child(0)->GetComponent<SpriteRenderer>()->sortingOrder, expected + 1) << "balloon " << i;
        const MoveObject& mover = *body.GetComponent<MoveObject>();
        EXPECT_FLOAT_EQ(mover.newPosition.y, 9);
        EXPECT_GE(mover.speed, 1.8f);
        EXPECT_LE(mover.speed, 4.3f);
    }
}

TEST(BalloonGame, ABalloonPopsOnceOnASingleTapAndNotUnderADialog) {
    struct Case {
        const char* name;
        int clickCount;
        bool dialog;
        int bursts;
    };
    const Case cases[] = {
        {"single tap", 1, false, 1},
        {"second tap of a double tap", 2, false, 0},
        {"under a dialog", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        t->CreateObject("GameManager").AddComponent<GameManager>();
        SceneObject& reward = Reward(t);
        // Late enough for the first balloon (0.01 s) and too early for the second (0.51 s), so
        // child 0 is the only one.
        t.RunUntil(0.1);
        // Called with false too, so no case depends on the state the one before it left.
        GameManager::BlockTaps(c.dialog);
        SceneObject& body = *reward.Child(0)->Child(0);
        BalloonTouch& balloon = *body.GetComponent<BalloonTouch>();
        PointerEvent tap;
        tap.clickCount = c.clickCount;
        balloon.OnTap(tap);
        // The event still says one click, so only the balloon's own state can refuse it.
        balloon.OnTap(tap);  // a quick second tap meets the popped balloon
        EXPECT_EQ(static_cast<int>(Bursts(t).size()), c.bursts);
        EXPECT_EQ(body.ActiveSelf(), c.bursts == 0);
        if (c.bursts) {
            EXPECT_FALSE(body.GetComponent<MoveObject>()->Enabled()) << "it stops rising";
            EXPECT_FALSE(body.GetComponent<SpriteRenderer>()->Enabled());
        }
    }
}

TEST(BalloonGame, ABurstTakesItsBalloonsColourWithARandomAlpha) {
    struct Case {
        int index;
        Color colour;
    };
    const Case cases[] = {
        {0, {1, 1, 1}},  {1, {0, 0, 1}},       {5, {1, 0, 0}},
        {6, {1, 0.92156863f, 0.015686275f}},   {7, {1, 0.92156863f, 0.015686275f}},
        {8, {1, 0, 0.5f}}, {10, {1, 0, 1}},    {11, {1, 1, 1}},  // past the table: white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        TestWorld t;
        SceneObject& reward = Reward(t);
        t.RunUntil(0.1);
        BalloonTouch& balloon = *reward.Child(0)->Child(0)->GetComponent<BalloonTouch>();
        // Overwrites the first balloon's index, so any colour can be tested without waiting for
        // that balloon to come out.
        balloon.balloonIndex = c.index;
        balloon.OnTap(PointerEvent{});
        // Stops the test here if there is no burst, since front() below needs one.
        ASSERT_EQ(Bursts(t).size(), 1u);
        const Color got = Bursts(t).front()->GetComponent<ParticleBurst>()->startColor;
        EXPECT_FLOAT_EQ(got.r, c.colour.r);
        EXPECT_FLOAT_EQ(got.g, c.colour.g);
        EXPECT_FLOAT_EQ(got.b, c.colour.b);
        // The alpha is random, so only its range can be checked; the alphas in the table above are
        // not compared.
        EXPECT_GE(got.a, 0.5f);
        EXPECT_LE(got.a, 0.9f);
    }
}

}  // namespace
}  // namespace plimble
