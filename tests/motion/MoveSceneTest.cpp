// The layered scroller: the ends of the scene tested before each step on the last layer,
// the step itself (each layer at its speed, flat on z), speed factors, and odd directions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "motion/MoveScene.h"
#include "platform/core/Transform.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Builds three layers and a scroller, sets direction and isMoving by hand, runs frames and
// compares layer positions with steps worked out here. This constant has to match the test world's
// frame rate: the last layer, at speed 4, moves 4/60, about 0.067, a frame. The rig fills the
// layers before the first frame, when the scroller takes the last one as its limit.
constexpr float kMoveFrame = 1.0f / 60;  // seconds
// Far below the smallest step, 1/60 or about 0.017, so a missing or extra step cannot hide in it.
constexpr float kMoveTolerance = 1e-5f;  // world units

// Three layers at speeds 1, 2 and 4 world units per second; the last one is the limit layer.
struct ScrollerRig {
    explicit ScrollerRig(float limitLayerX = 0.5f) {
        const float speeds[] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = t->CreateObject("Layer" + std::to_string(i));
            o.GetTransform().SetLocalPosition({i == 2 ? limitLayerX : -1.0f * static_cast<float>(i), 1, 2});
            scroller.layers.push_back({Ref<SceneObject>(o), speeds[i]});
        }
        // Whatever the scene names here is replaced by the last layer.
        scroller.layerToLimit = scroller.layers.front().layer;
    }
    [[nodiscard]] Vector3 At(int layer) const {
        return scroller.layers[static_cast<size_t>(layer)].layer->GetTransform().Position();
    }

    TestWorld t;
    MoveScene& scroller = t->CreateObject("Scroller").AddComponent<MoveScene>();
};

TEST(MoveScene, StepsEachLayerAtItsOwnSpeedAndPutsItOnZZero) {
    ScrollerRig rig;
    // Raised by hand so that the check after the frame shows it being cleared.
    rig.scroller.isSceneLimitReached = true;
    rig.scroller.moveDirection = -1;
    rig.scroller.isMoving = true;
    rig.t.Frame();
    EXPECT_EQ(rig.scroller.layerToLimit, rig.scroller.layers.back().layer);
    const float startX[] = {0, -1, 0.5f};
    const float speeds[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        Vector3 p = rig.At(i);
        EXPECT_NEAR(p.x, startX[i] - speeds[i] * kMoveFrame, kMoveTolerance) << "layer " << i;
        EXPECT_EQ(p.y, 1);
        EXPECT_EQ(p.z, 0) << "a layer authored at z = 2 is moved at z = 0";
    }
    EXPECT_FALSE(rig.scroller.isSceneLimitReached) << "a moving frame clears the flag";
    EXPECT_TRUE(rig.scroller.isMoving);
}

TEST(MoveScene, TheLimitIsTestedBeforeTheStepSoTheLastLayerMayPassItByOneStep) {
    struct Case {
        const char* name;
        int direction;
        float limitLayerX;
        int stepsTaken;  // before the scroller stops itself
    };
    // Going right stops at 0.05, going left at 0. From 0.04 the first frame still steps, to about
    // 0.107, and the second stops the scroller without moving it.
    const Case cases[] = {
        {"right, at the start limit", +1, 0.05f, 0},
        {"right, just inside it", +1, 0.04f, 1},
        {"right, well inside it", +1, -0.2f, 4},  // 4/60 a step: -0.2 -> 0.067 in four
        {"left, at the end limit", -1, 0, 0},
        {"left, 0.001 above it", -1, 0.001f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollerRig rig(c.limitLayerX);
        rig.scroller.moveDirection = c.direction;
        rig.scroller.isMoving = true;
        // More frames than any row needs, so a scroller that kept moving after its stop would end
        // at the wrong x.
        rig.t.RunFrames(20);
        EXPECT_FALSE(rig.scroller.isMoving);
        EXPECT_TRUE(rig.scroller.isSceneLimitReached);
        float steps = static_cast<float>(c.direction * c.stepsTaken);
        EXPECT_NEAR(rig.At(2).x, c.limitLayerX + steps * 4 * kMoveFrame, kMoveTolerance);
        EXPECT_NEAR(rig.At(0).x, steps * kMoveFrame, kMoveTolerance)
            << "the faster and slower layers are not limited separately";
    }
}

TEST(MoveScene, AtAnEndTheFlagStaysUpUntilTheLayersMoveAgain) {
    ScrollerRig rig(0);
    rig.scroller.moveDirection = -1;
    rig.scroller.isMoving = true;
    rig.t.RunFrames(3);
    ASSERT_TRUE(rig.scroller.isSceneLimitReached);
    // Back away from the end: the scene moves normally.
    rig.scroller.moveDirection = +1;
    // The stop at the end cleared isMoving, so it has to be set again. From 0 one step right
    // reaches about 0.067, already past 0.05; a second frame would stop the scroller and raise the
    // flag once more.
    rig.scroller.isMoving = true;
    rig.t.Frame();
    EXPECT_FALSE(rig.scroller.isSceneLimitReached);
    EXPECT_NEAR(rig.At(2).x, 4 * kMoveFrame, kMoveTolerance);
}

TEST(MoveScene, SetSpeedCompoundsAndIgnoresFactorsOfZeroOrLess) {
    ScrollerRig rig;
    // The refused factors go first, so the last layer must still be at 4. Then 4 grows to 6 and to
    // 9, since each call multiplies the current speed.
    rig.scroller.SetSpeed(0);
    rig.scroller.SetSpeed(-1);
    EXPECT_EQ(rig.scroller.layers[2].speed, 4);
    rig.scroller.SetSpeed(1.5f);
    rig.scroller.SetSpeed(1.5f);
    EXPECT_FLOAT_EQ(rig.scroller.layers[0].speed, 2.25f);
    EXPECT_FLOAT_EQ(rig.scroller.layers[1].speed, 4.5f);
    EXPECT_FLOAT_EQ(rig.scroller.layers[2].speed, 9);
}

TEST(MoveScene, ADirectionOtherThanOneMovesNothingAndNeverStops) {
    for (int direction : {0, 2, -3}) {
        SCOPED_TRACE(direction);
        ScrollerRig rig;
        rig.scroller.moveDirection = direction;
        rig.scroller.isMoving = true;
        rig.t.RunFrames(120);
        EXPECT_TRUE(rig.scroller.isMoving);
        EXPECT_FALSE(rig.scroller.isSceneLimitReached);
        // z is still 2 because flattening to 0 is part of the step, which these directions do not
        // take.
        EXPECT_EQ(rig.At(2), (Vector3{0.5f, 1, 2}));
    }
}

TEST(MoveScene, LayersThatAreGoneAreSkippedAndWithoutTheLimitLayerNothingMoves) {
    ScrollerRig rig;
    rig.scroller.moveDirection = -1;
    rig.scroller.isMoving = true;
    rig.t->DestroyNow(*rig.scroller.layers[1].layer);
    rig.t.Frame();
    EXPECT_NEAR(rig.At(2).x, 0.5f - 4 * kMoveFrame, kMoveTolerance);

    // Destroyed after a frame, when the scroller has already taken this layer as its limit.
    rig.t->DestroyNow(*rig.scroller.layers[2].layer);
    // At() dereferences the layer, so it may be asked only for layers that still exist; here the
    // first is the one left.
    Vector3 first = rig.At(0);
    rig.t.RunFrames(10);
    EXPECT_EQ(rig.At(0), first) << "the ends of the scene are unknown without the limit layer";
}

}  // namespace
}  // namespace plimble
