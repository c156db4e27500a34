// The orthographic camera: screen <-> world at any aspect ratio, choosing the main camera, and
// the frustum test that tells whether a box can be seen.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Checks the orthographic camera's conversions and visibility tests against values worked out by
// hand. Screen size comes from the world's input and placement from the camera's transform;
// together with the orthographic size they fix the visible box. Points are converted one way and
// back at several aspect ratios, and then under a turned camera. The frustum tests first pin down
// the plane order and direction, then classify boxes, and finally move, turn and resize the camera
// to see that the answers follow.
constexpr float kPixelTolerance = 1e-3f;
// In world units. At 720 pixels for a height of 10 units one unit is 72 pixels, so this allows
// about 0.007 pixels.
constexpr float kWorldTolerance = 1e-4f;

// Untagged when isMain is false, which matters to Camera::Main. The orthographic size stays at the
// component's default, and the expected values in these tests assume that it is 5.
Camera& MakeCamera(World& world, const std::string& name, Vector3 position, bool isMain = true) {
    SceneObject& o = world.CreateObject(name);
    if (isMain) o.SetTag("MainCamera");
    o.GetTransform().SetLocalPosition(position);
    return o.AddComponent<Camera>();
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct AspectCase {
    const char* name;
    int width, height;
    // Half the height times the aspect ratio: 1280 x 720 gives 5 * 16 / 9 = 8.89.
    float halfWidth;  // world units, for orthographic size 5
};

class CameraAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(CameraAspect, ScreenAndWorldPointsRoundTrip) {
    const AspectCase& c = GetParam();
    TestWorld t;
    t->GetInput().SetScreenSize(c.width, c.height);
    Camera& camera = MakeCamera(t.world(), "Main Camera", {3, -2, -10});
    EXPECT_NEAR(camera.HalfExtents().x, c.halfWidth, kWorldTolerance);
    EXPECT_NEAR(camera.HalfExtents().y, 5, kWorldTolerance);

    float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // The screen's centre and corners land on the camera's centre and the view's corners.
    ExpectNear(camera.ScreenToWorldPoint({w / 2, h / 2, 10}), {3, -2, 0}, kWorldTolerance);
    // Screen origin is the bottom left corner, and z is the distance in front of the camera: from
    // z = -10, a depth of 10 lands on world z = 0.
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {3 - c.halfWidth, -7, 0}, kWorldTolerance);
    ExpectNear(camera.ScreenToWorldPoint({w, h, 10}), {3 + c.halfWidth, 3, 0}, kWorldTolerance);

    // The last point lies outside the screen, so the conversion must not clamp to its edges. The
    // differing depths check that z survives the trip too.
    for (Vector3 screen : {Vector3{0, 0, 1}, Vector3{w, h, 10}, Vector3{w * 0.25f, h * 0.8f, 10}, Vector3{-40, h + 7, 3}}) {
        Vector3 world = camera.ScreenToWorldPoint(screen);
        ExpectNear(camera.WorldToScreenPoint(world), screen, kPixelTolerance);
    }
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{-6.5f, 4.25f, 2}, Vector3{12, -9, -3}}) {
        Vector3 screen = camera.WorldToScreenPoint(world);
        ExpectNear(camera.ScreenToWorldPoint(screen), world, kWorldTolerance);
    }
}

// The last argument names each case after its screen shape. GoogleTest accepts letters, digits and
// underscores in such names, so "4:3" would not do.
INSTANTIATE_TEST_SUITE_P(Camera, CameraAspect,
                         ::testing::Values(AspectCase{"FourByThree", 1024, 768, 5 * 4.0f / 3},
                                           AspectCase{"SixteenByNine", 1280, 720, 5 * 16.0f / 9},
                                           AspectCase{"TwentyByNine", 2400, 1080, 5 * 20.0f / 9}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Camera, ScreenPointsFollowTheCameraTurn) {
    TestWorld t;
    t->GetInput().SetScreenSize(1280, 720);
    Camera& camera = MakeCamera(t.world(), "Main Camera", {1, 1, -10});
    camera.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // Turned a quarter to the left, the screen's right edge looks at the world's up.
    ExpectNear(camera.ScreenToWorldPoint({1280, 360, 10}), {1, 1 + 5 * 16.0f / 9, 0}, kWorldTolerance);
    // The screen's top centre now looks along negative x, 5 units away, since the half height is
    // measured along the turned axis.
    ExpectNear(camera.ScreenToWorldPoint({640, 720, 10}), {1 - 5, 1, 0}, kWorldTolerance);
    // The point is one unit above the camera, which the turn shows as one unit to the right: 720 /
    // 10 = 72 pixels from the centre at 640.
    ExpectNear(camera.WorldToScreenPoint({1, 2, 0}), {640 + 72, 360, 10}, kPixelTolerance);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    TestWorld t;
    // With no camera in the world the result is null, so callers need to check it.
    EXPECT_EQ(Camera::Main(t.world()), nullptr);

    Camera& plain = MakeCamera(t.world(), "Plain", {}, /*isMain=*/false);
    EXPECT_EQ(Camera::Main(t.world()), &plain);

    Camera& disabledMain = MakeCamera(t.world(), "DisabledMain", {});
    disabledMain.SetEnabled(false);
    Camera& hiddenMain = MakeCamera(t.world(), "HiddenMain", {});
    // The component stays enabled here while its object is inactive, and that alone rules the
    // camera out.
    hiddenMain.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(t.world()), &plain);

    Camera& main = MakeCamera(t.world(), "Main", {});
    EXPECT_EQ(Camera::Main(t.world()), &main);
    disabledMain.SetEnabled(true);
    // Enabled again, it comes before Main because it was created earlier. HiddenMain, also earlier
    // than Main, is still inactive.
    EXPECT_EQ(Camera::Main(t.world()), &disabledMain);
}

class CameraFrustum : public ::testing::Test {
protected:
    void SetUp() override { t->GetInput().SetScreenSize(1280, 720); }  // 8.89 x 5 half extents
    TestWorld t;
    // Must stay below t, since members are built in declaration order and this one needs the
    // world. It also exists before SetUp sets the screen size, so the camera has to pick up the
    // size later.
    Camera& camera = MakeCamera(t.world(), "Main Camera", {0, 0, -10});
};

TEST_F(CameraFrustum, PlanesFaceInwardInOrderLeftRightBottomTopNearFar) {
    auto planes = camera.FrustumPlanes();
    // Just past each face of the view volume (near 0.3 and far 1000 in front of z = -10).
    const Vector3 pastFace[6] = {{-9, 0, 0}, {9, 0, 0}, {0, -5.1f, 0}, {0, 5.1f, 0}, {0, 0, -9.8f}, {0, 0, 991}};
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 6; ++i) {
            // Signed distance to the plane: negative means outside. Each point lies past one face
            // only, so exactly one plane may be negative, which checks order and direction
            // together.
            float side = Dot(planes[i].normal, pastFace[face]) + planes[i].distance;
            EXPECT_EQ(side < 0, i == face) << "point past face " << face << ", plane " << i;
        }
}

TEST_F(CameraFrustum, ClassifiesBoxesAsInsideCrossingOrOutside) {
    struct Case {
        const char* what;
        Bounds box;
        FrustumTest expected;
    };
    // Boxes are given as minimum and maximum corners. The view spans x within 8.89, y within 5 and
    // z from -9.7 to 990, so a box starting at x = 9 is just outside. A box larger than the view
    // counts as Crossing, because it is not wholly within.
    const Case cases[] = {
        {"small box at the centre", {{-1, -1, 0}, {1, 1, 0}}, FrustumTest::Inside},
        {"flat box just within the edges", {{-8.8f, -4.9f, 0}, {8.8f, 4.9f, 0}}, FrustumTest::Inside},
        {"across the right edge", {{8, 0, 0}, {10, 1, 0}}, FrustumTest::Crossing},
        {"across the top edge", {{0, 4, 0}, {1, 6, 0}}, FrustumTest::Crossing},
        {"larger than the view", {{-20, -20, 0}, {20, 20, 0}}, FrustumTest::Crossing},
        {"across the near plane", {{0, 0, -11}, {1, 1, -9}}, FrustumTest::Crossing},
        {"right of the view", {{9, 0, 0}, {11, 1, 0}}, FrustumTest::Outside},
        {"below the view", {{-1, -8, 0}, {1, -5.5f, 0}}, FrustumTest::Outside},
        {"behind the camera", {{-1, -1, -20}, {1, 1, -15}}, FrustumTest::Outside},
        {"beyond the far plane", {{-1, -1, 1000}, {1, 1, 1001}}, FrustumTest::Outside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera.Classify(c.box), c.expected) << c.what;
        // A box that is partly in view counts as visible.
        EXPECT_EQ(camera.IsVisible(c.box), c.expected != FrustumTest::Outside) << c.what;
    }
}

TEST_F(CameraFrustum, FollowsTheCameraPlacement) {
    const Bounds box{{6, -0.5f, 0}, {7, 0.5f, 0}};
    EXPECT_EQ(camera.Classify(box), FrustumTest::Inside);
    // Turned a quarter, the view is 5 units wide along x.
    camera.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // The box starts at x = 6, beyond the 5 units now visible on that side.
    EXPECT_EQ(camera.Classify(box), FrustumTest::Outside);
    camera.GetTransform().SetLocalRotation(Quaternion::Identity());
    camera.GetTransform().SetLocalPosition({20, 0, -10});
    // Centred on x = 20, the view begins at 20 - 8.89 = 11.11, to the right of the box's end at 7.
    EXPECT_EQ(camera.Classify(box), FrustumTest::Outside);
    // The size is half the view's height, so raising it widens the view as well: 7.6 * 16 / 9 =
    // 13.51. The left edge falls between the box's sides at 6 and 7.
    camera.orthographicSize = 7.6f;  // 13.5 units each side: the left edge at x = 6.49
    EXPECT_EQ(camera.Classify(box), FrustumTest::Crossing);
}

}  // namespace
}  // namespace plimble
