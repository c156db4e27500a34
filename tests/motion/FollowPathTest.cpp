// Waypoint paths: the routes of linear and looping paths both ways, the half turns at a
// chosen point and at completion, StartAgain, the two error logs, and easing in.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "motion/FollowPath.h"
#include "motion/MovementPath.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace plimble {
namespace {

using testing::TestWorld;

// A path of points A (0, 0), B (2, 0) and C (2, 2), children of "Path" in that order, and a
// follower that covers one unit a frame, so each point is reached and landed on exactly.
struct RouteRig {
    RouteRig() : path(WithPoints(pathObject).AddComponent<MovementPath>()) {
        path.cycleCount = 1;
        follower.myPath = &path;
        follower.speed = 60;
        followerObject.GetTransform().SetLocalPosition({7, 7, 0});
    }

    // Runs until the follower rests (or `frames` pass), writing the points it stands on and
    // its half turns in order: "A B C turn ...".
    std::string Journey(int frames = 200) {
        std::string journal;
        std::string last;
        bool wasTurned = IsTurned();
        for (int frame = 0; frame < frames && (frame == 0 || follower.isMoving); ++frame) {
            t.Frame();
            for (size_t i = 0; i < pathObject.ChildCount(); ++i) {
                const SceneObject* point = pathObject.Child(i);
                if (SamePoint(point->GetTransform().Position(), At()) && point->Name() != last) {
                    last = point->Name();
                    journal += (journal.empty() ? "" : " ") + last;
                }
            }
            if (IsTurned() != wasTurned) journal += " turn";
            wasTurned = IsTurned();
        }
        return journal;
    }
    // The points exist before the path is made, as in a scene file, so that it takes them.
    SceneObject& WithPoints(SceneObject& o) {
        const Vector3 at[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) t->CreateObject(names[i], &o).GetTransform().SetLocalPosition(at[i]);
        return o;
    }
    [[nodiscard]] Vector3 At() const { return followerObject.GetTransform().Position(); }
    [[nodiscard]] bool IsTurned() const {
        return Angle(followerObject.GetTransform().Rotation(), Quaternion::Identity()) > 90;
    }

    TestWorld t;
    SceneObject& pathObject = t->CreateObject("Path");
    MovementPath& path;
    SceneObject& followerObject = t->CreateObject("Follower");
    FollowPath& follower = followerObject.AddComponent<FollowPath>();
};

TEST(FollowPath, FollowsTheRouteOfItsPathAndTurnsAboutAtTheEnd) {
    struct Case {
        const char* name;
        PathTypes pathType;
        int direction;
        bool flip;
        int cycleCount;
        const char* journey;
    };
    const Case cases[] = {
        {"linear", PathTypes::linear, 1, false, 1, "A B C B A turn"},
        {"loop", PathTypes::loop, 1, false, 1, "A B C A turn"},
        {"loop backwards", PathTypes::loop, -1, false, 1, "A C B A turn"},
        {"linear, two cycles", PathTypes::linear, 1, false, 2, "A B C B A B C B A turn"},
        {"linear, flip at C", PathTypes::linear, 1, true, 2, "A B C turn B A B C turn B A turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteRig rig;
        rig.path.pathType = c.pathType;
        rig.path.movementDirection = c.direction;
        rig.path.cycleCount = c.cycleCount;
        rig.follower.flip = c.flip;
        rig.follower.flipNodeNo = 2;
        EXPECT_EQ(rig.Journey(), c.journey);
        EXPECT_FALSE(rig.follower.isMoving);
        EXPECT_EQ(rig.At(), (Vector3{0, 0, 0})) << "it rests on A";
        EXPECT_FALSE(rig.path.isCycleComplete) << "cleared by the follower";
    }
}

TEST(FollowPath, WithoutACycleCountTheRouteRepeatsForever) {
    RouteRig rig;
    rig.path.cycleCount = 0;
    std::string journey = rig.Journey(1000);
    EXPECT_TRUE(rig.follower.isMoving);
    EXPECT_EQ(journey.substr(0, 24), "A B C B A B C B A B C B ");
    EXPECT_EQ(journey.find("turn"), std::string::npos);
}

TEST(FollowPath, StartAgainIsIgnoredWhileTravellingAndRestartsAfterCompletion) {
    RouteRig rig;
    rig.t.RunFrames(3);
    Vector3 travelling = rig.At();
    rig.follower.StartAgain();
    EXPECT_EQ(rig.At(), travelling);
    ASSERT_EQ(rig.Journey(), "C B A turn");

    rig.followerObject.GetTransform().SetLocalPosition({5, 5, 0});
    rig.follower.StartAgain();
    EXPECT_EQ(rig.At(), (Vector3{0, 0, 0})) << "back on the first point at once";
    EXPECT_TRUE(rig.follower.isMoving);
    EXPECT_EQ(rig.path.cycleCounter, 0);
    // From the direction and point the path had before the first frame, facing the other way.
    EXPECT_EQ(rig.Journey(), "A B C B A turn");
    EXPECT_FALSE(rig.IsTurned()) << "two journeys, two half turns";
}

TEST(FollowPath, WithoutAPathOrItsPointsItLogsAndStaysWhereItIs) {
    struct Case {
        const char* name;
        bool hasPath;
        const char* message;
    };
    const Case cases[] = {
        {"no path", false, "Movement Path cannot be null, I must have a path to follow."},
        {"a path without points", true, "A path must have points in it to follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        SceneObject& emptyPath = t->CreateObject("EmptyPath");
        auto& path = emptyPath.AddComponent<MovementPath>();
        SceneObject& o = t->CreateObject("Follower");
        o.GetTransform().SetLocalPosition({3, 4, 0});
        auto& follower = o.AddComponent<FollowPath>();
        if (c.hasPath) follower.myPath = &path;
        t.RunFrames(30);
        EXPECT_EQ(t->GetLog().Lines(), std::vector<std::string>{"0.000 " + std::string(c.message)});
        EXPECT_EQ(o.GetTransform().Position(), (Vector3{3, 4, 0}));

        follower.isMoving = false;
        follower.StartAgain();
        EXPECT_EQ(t->GetLog().Lines().size(), 2u);
        EXPECT_EQ(t->GetLog().Lines().back(), "0.483 " + std::string(c.message));
        EXPECT_FALSE(follower.isMoving);
    }
}

TEST(FollowPath, LerpTowardsCoversAShareOfTheRemainingWayEachFrame) {
    RouteRig rig;
    rig.t.SetFps(50);
    rig.pathObject.Child(1)->GetTransform().SetLocalPosition({10, 0, 0});
    rig.follower.Type = MovementType::LerpTowards;
    rig.follower.speed = 2;  // 2 x 1/50 s: 4 % a frame
    rig.t.Frame();           // placed on A, heading for B
    const Vector3 b{10, 0, 0};
    float remaining = Distance(rig.At(), b);
    int frames = 0;
    while (remaining >= rig.follower.maxDistanceToGoal && frames < 1000) {
        rig.t.Frame();
        ++frames;
        float now = Distance(rig.At(), b);
        EXPECT_NEAR(now / remaining, 0.96f, 1e-4f) << "frame " << frames;
        remaining = now;
    }
    // 10 x 0.96^k < 0.1 first for k = 113.
    EXPECT_EQ(frames, 113);
    rig.t.Frame();
    EXPECT_GT(rig.At().y, 0) << "B reached, it heads for C";
}

}  // namespace
}  // namespace plimble
