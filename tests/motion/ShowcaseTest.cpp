// The motion showcase scene from file to frames: twenty seconds in which the strips never
// run out, the bird shuttles and turns, the followers keep to their routes, and a swipe walks
// the layered scenery.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestWorld.h"
#include "motion/FollowPath.h"
#include "motion/MoveObject.h"
#include "motion/MoveScene.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr float kShowcaseTolerance = 1e-3f;  // world units

class MotionShowcase : public ::testing::Test {
protected:
    void SetUp() override { t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/showcase/MotionShowcase.json"); }

    SceneObject& Get(const std::string& path) {
        SceneObject* o = t->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    [[nodiscard]] static Vector3 At(const SceneObject& o) { return o.GetTransform().Position(); }

    // The pieces of a strip, side by side, reach past both edges of the view.
    void ExpectStripCoversTheView(const std::string& strip, const Camera& camera) {
        float left = 1e9f, right = -1e9f;
        for (const SpriteRenderer* piece : Get(strip).GetComponentsInChildren<SpriteRenderer>()) {
            Bounds box = piece->WorldBounds();
            left = std::min(left, box.min.x);
            right = std::max(right, box.max.x);
        }
        float cameraX = camera.GetTransform().Position().x;
        EXPECT_LE(left, cameraX - camera.HalfExtents().x) << strip << " at " << t->Time();
        EXPECT_GE(right, cameraX + camera.HalfExtents().x) << strip << " at " << t->Time();
    }

    TestWorld t{PLIMBLE_ASSETS_DIR};
};

TEST_F(MotionShowcase, EveryPartMovesForTwentySeconds) {
    const Camera& camera = *Get("Main Camera").GetComponent<Camera>();
    SceneObject& bird = Get("Bird");
    SceneObject& kite = Get("Kite");
    auto& scenery = *Get("Scenery").GetComponent<MoveScene>();
    SceneObject& nearBushes = Get("NearBushes");
    int birdTurns = 0;
    bool wasBirdTurned = false;
    bool kiteReached[4] = {};
    float bushesBeforeSwipe = 0;

    for (int frame = 0; frame < 20 * 60; ++frame) {
        // A 300-pixel drag to the left over two frames, two seconds in.
        Input& input = t->GetInput();
        if (frame == 120) input.SetTouches({Touch{0, {900, 400}, TouchPhase::Began}});
        if (frame == 121) input.SetTouches({Touch{0, {600, 400}, TouchPhase::Moved}});
        if (frame == 122) input.SetTouches({Touch{0, {600, 400}, TouchPhase::Ended}});
        if (frame == 123) input.SetTouches({});
        if (frame == 121) bushesBeforeSwipe = At(nearBushes).x;
        t.Frame();

        ExpectStripCoversTheView("Clouds", camera);
        ExpectStripCoversTheView("Hills", camera);

        EXPECT_GE(At(bird).x, -4 - kShowcaseTolerance);
        EXPECT_LE(At(bird).x, 3 + kShowcaseTolerance);
        bool isBirdTurned = Angle(bird.GetTransform().Rotation(), Quaternion::Identity()) > 90;
        if (isBirdTurned != wasBirdTurned) ++birdTurns;
        wasBirdTurned = isBirdTurned;

        // Easing in never leaves the diamond the kite's points make.
        Vector3 k = At(kite);
        EXPECT_LE(std::abs(k.x - 5) / 2 + std::abs(k.y - 1.5f) / 1.7f, 1 + kShowcaseTolerance) << "at " << t->Time();
        for (int i = 0; i < 4; ++i)
            if (Distance(k, At(Get("KitePath/Kite" + std::to_string(i)))) < 0.25f) kiteReached[i] = true;
    }

    // About 2.8 s a leg: seven legs in twenty seconds, each ending in a half turn.
    EXPECT_GE(birdTurns, 6);
    EXPECT_TRUE(bird.GetComponent<MoveObject>()->isMoving);
    EXPECT_TRUE(std::all_of(std::begin(kiteReached), std::end(kiteReached), [](bool b) { return b; }));
    EXPECT_TRUE(kite.GetComponent<FollowPath>()->isMoving);

    // Two cycles there and back take about 13 s; then the butterfly rests by the first point.
    SceneObject& butterfly = Get("Butterfly");
    EXPECT_FALSE(butterfly.GetComponent<FollowPath>()->isMoving);
    EXPECT_LT(Distance(At(butterfly), At(Get("MeadowPath/Meadow0"))), 0.1f);

    // The swipe walked the near layer left at 3 units a second for 1.5 s, then it stopped.
    EXPECT_NEAR(At(nearBushes).x - bushesBeforeSwipe, -4.5f, 0.1f);
    EXPECT_FALSE(scenery.isMoving);

    for (const std::string& line : t->GetLog().Lines())
        EXPECT_EQ(line.find("[engine] scene"), 6u) << "nothing but the scene line: " << line;
}

}  // namespace
}  // namespace plimble
