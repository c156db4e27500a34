// The point-to-point mover: relative targets, one-way arrival exactly on the target, counted
// and endless loops with their half turns, StartAgain, and the arrival counter all movers share.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "motion/MoveObject.h"
#include "platform/core/Transform.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Mover gives an object a start, a target and speed 2; the test then sets the loop or offset
// fields, runs frames of its TestWorld and reads back position, half turn, loopCount and isMoving.
// The fields have to be set before the first frame, since that frame already works out a relative
// target and takes a step. Arrivals are counted across movers, so the fixture clears the count
// before each test, and tests that need a clean count midway clear it again through some mover's
// StartAgain.
constexpr float kStep = 2.0f / 60;  // world units a frame at speed 2

// The movers' shared arrival counter outlives every World; any mover's StartAgain clears it.
void ClearSharedArrivals(World& world) {
    // The scratch mover is destroyed before a frame runs, so it takes no step and leaves no
    // arrival of its own behind.
    SceneObject& scratch = world.CreateObject("Scratch");
    scratch.AddComponent<MoveObject>().StartAgain();
    world.DestroyNow(scratch);
}

class MoveObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ClearSharedArrivals(t.world()); }

    MoveObject& Mover(const std::string& name, Vector3 at, Vector3 target) {
        SceneObject& o = t->CreateObject(name);
        o.GetTransform().SetLocalPosition(at);
        auto& mover = o.AddComponent<MoveObject>();
        mover.newPosition = target;
        mover.speed = 2;
        mover.isMoving = true;
        return mover;
    }
    static Vector3 At(const MoveObject& m) { return m.GetTransform().Position(); }
    // The angle is near 0 or near 180 degrees, so a threshold of 90 tells the two apart whatever
    // the rounding.
    static bool IsTurned(const MoveObject& m) {
        return Angle(m.GetTransform().Rotation(), Quaternion::Identity()) > 90;
    }

    TestWorld t;
};

// Worked through: x is 2 + 3 = 5, y is 5 - 1 = 4, and z stays at the start's 4. The target of
// nines handed to Mover is overwritten in the first frame.
TEST_F(MoveObjectTest, ARelativeTargetIsAnOffsetFromTheStartKeepingItsZ) {
    MoveObject& m = Mover("Mover", {2, 5, 4}, {9, 9, 9});
    m.isRelativeMovement = true;
    m.distanceX = 3;
    m.distanceY = -1;
    t.Frame();
    EXPECT_EQ(m.newPosition, (Vector3{5, 4, 4}));
}

TEST_F(MoveObjectTest, OneWayStopsExactlyOnItsTargetAndHaltsAndResumesOnRequest) {
    MoveObject& m = Mover("Mover", {0, 0, 0}, {1, 0, 0});
    m.reverse = true;  // no effect one way
    int frames = 0;
    // The limit of 100 ends the test if the mover fails to arrive.
    while (m.isMoving && frames < 100) {
        t.Frame();
        ++frames;
        EXPECT_LE(At(m).x, 1) << "never passes the target";
        if (frames == 10) {
            m.isMoving = false;
            Vector3 halted = At(m);
            // These five halted frames are not added to the count, so the 30 expected below are
            // moving frames: 1 unit at 2/60 a frame.
            t.RunFrames(5);
            EXPECT_EQ(At(m), halted);
            m.isMoving = true;
        }
    }
    EXPECT_EQ(frames, 30) << "half a second at 60 frames a second";
    // Thirty float steps need not add up to exactly 1, so this exact comparison holds because the
    // mover lands on the target itself.
    EXPECT_EQ(At(m), (Vector3{1, 0, 0}));
    EXPECT_FALSE(IsTurned(m));
}

TEST_F(MoveObjectTest, OneWayWithoutSpeedOrDistance) {
    MoveObject& still = Mover("Still", {0, 0, 0}, {1, 0, 0});
    still.speed = 0;
    MoveObject& there = Mover("There", {3, 1, 0}, {3, 1, 0});
    t.Frame();
    EXPECT_FALSE(there.isMoving) << "a target equal to the start stops it in its first frame";
    t.RunFrames(60);
    EXPECT_TRUE(still.isMoving);
    EXPECT_EQ(At(still), (Vector3{0, 0, 0}));
}

TEST_F(MoveObjectTest, CountedLoopsTurnAtEachEndAndStopOneStepFromHome) {
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        // SetUp runs once per test, not per pass. Arrivals left by the first looper could let the
        // second one turn about while still standing at home.
        ClearSharedArrivals(t.world());
        MoveObject& m = Mover("Looper" + std::to_string(count), {0, 0, 0}, {1, 0, 0});
        m.loop = true;
        m.reverse = true;
        m.loopCount = count;
        int arrivals = 0, turns = 0;
        bool wasTurned = false;
        for (int frame = 0; frame < 1000 && m.isMoving; ++frame) {
            t.Frame();
            if (At(m) == Vector3{1, 0, 0}) ++arrivals;
            // A turn is a change since the previous frame: one when the mover faces about at the
            // target, one when it faces back at home. Three trips give six.
            if (IsTurned(m) != wasTurned) ++turns;
            wasTurned = IsTurned(m);
        }
        EXPECT_FALSE(m.isMoving);
        EXPECT_EQ(arrivals, count);
        EXPECT_EQ(turns, 2 * count) << "half a turn at the target and again at home, each trip";
        EXPECT_NEAR(At(m).x, kStep, 1e-5f) << "it already set off again before the count ran out";
        EXPECT_EQ(m.loopCount, 0);
        m.Object().SetActive(false);
    }
}

TEST_F(MoveObjectTest, AnEndlessLoopNeverStopsAndANegativeCountNeverMoves) {
    MoveObject& endless = Mover("Endless", {0, 0, 0}, {1, 0, 0});
    // loopCount keeps its default here, which loops without end.
    endless.loop = true;
    MoveObject& negative = Mover("Negative", {0, 2, 0}, {1, 2, 0});
    negative.loop = true;
    negative.loopCount = -1;
    int arrivals = 0;
    for (int frame = 0; frame < 600; ++frame) {
        t.Frame();
        if (At(endless) == Vector3{1, 0, 0}) ++arrivals;
    }
    EXPECT_TRUE(endless.isMoving);
    EXPECT_GE(arrivals, 9) << "ten seconds at 2 units a second: a trip there and back a second";
    // isMoving stays true although the mover stands still, so the flag alone does not prove
    // movement.
    EXPECT_TRUE(negative.isMoving);
    EXPECT_EQ(At(negative), (Vector3{0, 2, 0}));
}

TEST_F(MoveObjectTest, StartAgainGoesToTheAbsoluteTargetAndRestoresTheLoops) {
    MoveObject& m = Mover("Mover", {0, 0, 0}, {});
    m.isRelativeMovement = true;
    m.distanceX = 1;
    t.RunFrames(40);
    ASSERT_FALSE(m.isMoving);
    m.GetTransform().SetLocalPosition({0, 1, 0});
    m.StartAgain();
    t.RunFrames(60);
    // Offsets applied again from (0, 1, 0) would have led to (1, 1, 0). The way to (1, 0, 0) is
    // about 1.41 units, or 43 frames, so 60 are enough.
    EXPECT_EQ(At(m), (Vector3{1, 0, 0})) << "the offsets are not applied again";

    MoveObject& looper = Mover("Looper", {5, 0, 0}, {6, 0, 0});
    looper.loop = true;
    looper.loopCount = 1;
    t.RunFrames(120);
    ASSERT_FALSE(looper.isMoving);
    looper.StartAgain();
    // The finished loop had run the count down; StartAgain puts it back at once, with no frame in
    // between.
    EXPECT_EQ(looper.loopCount, 1);
    EXPECT_TRUE(looper.isMoving);
}

TEST_F(MoveObjectTest, OneMoversArrivalLetsAnotherTurnAtHomeAndAnyStartAgainClearsIt) {
    MoveObject& quick = Mover("Quick", {0, 0, 0}, {1, 0, 0});
    quick.speed = 60;  // at the target in one frame
    quick.loop = true;
    t.RunFrames(2);  // arrives, then counts its arrival

    MoveObject& fresh = Mover("Fresh", {0, 3, 0}, {1, 3, 0});
    fresh.loop = true;
    fresh.reverse = true;
    fresh.loopCount = 2;
    t.Frame();
    EXPECT_TRUE(IsTurned(fresh)) << "standing at home after someone's arrival, it turns about at once";
    EXPECT_EQ(fresh.loopCount, 1) << "and spends a loop";

    // Quick and later Fresh are halted so that neither can add an arrival after OneWay's
    // StartAgain has cleared the count. OneWay itself covers only 1/30 of a unit in the next frame
    // and does not arrive.
    quick.isMoving = false;
    Mover("OneWay", {0, 6, 0}, {1, 6, 0}).StartAgain();
    MoveObject& later = Mover("Later", {0, 9, 0}, {1, 9, 0});
    later.loop = true;
    later.reverse = true;
    later.loopCount = 2;
    fresh.isMoving = false;
    t.Frame();
    // Later stands at home just as Fresh did, but with no arrival counted it neither turns nor
    // spends a loop.
    EXPECT_FALSE(IsTurned(later));
    EXPECT_EQ(later.loopCount, 2);
}

}  // namespace
}  // namespace plimble
