// Vehicles that cross the road and the dispatcher that sends them, and props that turn: the
// crossing that ends where it starts, the taps that speed a vehicle up until its next start,
// a road where everyone is busy, the single turn (its length, its lag when set faster than
// the prop can follow, the other way round), the input each platform looks at, and a prop
// without a collider.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "interactions/MoveVehicles.h"
#include "interactions/RotateObject.h"
#include "interactions/TouchVehicles.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/services/PlatformIdentity.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

SoundSource& AddSound(SceneObject& object, float seconds) {
    auto& sound = object.AddComponent<SoundSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->length = seconds;
    sound.clip = clip;
    return sound;
}

TouchVehicles& MakeVehicle(TestWorld& t, const std::string& name, Vector3 at, float speed, bool isMoving = false) {
    SceneObject& car = t->CreateObject(name);
    car.GetTransform().SetPosition(at);
    auto& vehicle = car.AddComponent<TouchVehicles>();
    vehicle.speed = speed;
    vehicle.isMoving = isMoving;
    return vehicle;
}

void Tap(TouchVehicles& vehicle, int clickCount) {
    PointerEvent tap;
    tap.clickCount = clickCount;
    vehicle.OnTap(tap);
}

TEST(TouchVehicles, PlacedOnTheMiddleLineItArrivesInItsFirstFrameAndStaysPut) {
    TestWorld t;
    TouchVehicles& car = MakeVehicle(t, "Car", {0, 2, 0}, 3, true);
    t.Frame();
    EXPECT_FALSE(car.isMoving);
    EXPECT_EQ(car.GetTransform().Position(), Vector3(0, 2, 0));
}

TEST(TouchVehicles, EachTapDoublesTheSpeedUntilTheNextStartPutsItBack) {
    TestWorld t;
    TouchVehicles& car = MakeVehicle(t, "Car", {6, -2, 0}, 2);
    SoundSource& horn = AddSound(car.Object(), 0.3f);
    auto& road = t->CreateObject("Road").AddComponent<MoveVehicles>();
    road.vehicles = {&car.Object()};
    road.waitTime = 1;
    t.RunUntil(1.1);
    ASSERT_TRUE(car.isMoving);

    Tap(car, 2);
    EXPECT_FALSE(horn.IsPlaying()) << "a double tap is not a tap";
    EXPECT_EQ(car.speed, 2);
    for (int i = 0; i < 3; ++i) Tap(car, 1);
    EXPECT_TRUE(horn.IsPlaying());
    EXPECT_EQ(car.speed, 16);
    float before = car.GetTransform().Position().x;
    t.Frame();
    EXPECT_NEAR(before - car.GetTransform().Position().x, 16.0f / 60, 1e-4);

    // About 11.8 units left at 16 a second: back in place before the next send at 2 s.
    t.RunUntil(1.95);
    EXPECT_FALSE(car.isMoving);
    t.RunUntil(2.0);
    ASSERT_TRUE(car.isMoving);
    EXPECT_EQ(car.speed, 2);
    before = car.GetTransform().Position().x;
    t.Frame();
    EXPECT_NEAR(before - car.GetTransform().Position().x, 2.0f / 60, 1e-4);
}

TEST(MoveVehicles, SendsOneIdleVehicleAfterEachWait) {
    TestWorld t;
    auto& road = t->CreateObject("Road").AddComponent<MoveVehicles>();
    std::vector<TouchVehicles*> cars;
    for (const char* name : {"Bus", "Van", "Truck"}) {
        cars.push_back(&MakeVehicle(t, name, {20, 0, 0}, 1));  // a crossing of 40 s
        road.vehicles.push_back(&cars.back()->Object());
    }
    road.waitTime = 2;
    auto moving = [&] {
        int count = 0;
        for (TouchVehicles* car : cars) count += car->isMoving;
        return count;
    };
    t.RunUntil(1.95);
    EXPECT_EQ(moving(), 0);
    t.RunUntil(2.05);
    EXPECT_EQ(moving(), 1);
}

TEST(MoveVehicles, WhenEveryVehicleIsOnItsWayNobodyIsSentOrSpedBack) {
    TestWorld t;
    auto& road = t->CreateObject("Road").AddComponent<MoveVehicles>();
    std::vector<TouchVehicles*> cars;
    for (const char* name : {"Bus", "Van", "Truck"}) {
        cars.push_back(&MakeVehicle(t, name, {20, 0, 0}, 1, true));
        road.vehicles.push_back(&cars.back()->Object());
    }
    road.waitTime = 1;
    t.Frame();
    for (TouchVehicles* car : cars) Tap(*car, 1);
    t.RunUntil(5.5);
    for (TouchVehicles* car : cars) {
        EXPECT_TRUE(car->isMoving);
        EXPECT_EQ(car->speed, 2) << car->Object().Name() << " was sent again while on its way";
    }
}

TEST(MoveVehicles, AnEmptyRoadIsReportedByTheCheckAndSaidOnceWhenRunning) {
    TestWorld t;
    auto& road = t->CreateObject("Road").AddComponent<MoveVehicles>();
    road.waitTime = 0.5f;
    const ComponentType* type = ComponentRegistry::Global().Of(road);
    ASSERT_TRUE(type && type->check);
    EXPECT_EQ(type->check(road), "vehicles: needs at least one vehicle");
    road.vehicles = {&t->CreateObject("Rock")};
    EXPECT_EQ(type->check(road), "vehicles: the object \"Rock\" has no TouchVehicles");
    road.vehicles.clear();

    t.RunUntil(3);
    int lines = 0;
    for (const std::string& line : t->GetLog().Lines()) lines += line.ends_with(" MoveVehicles: there are no vehicles to send");
    EXPECT_EQ(lines, 1);
}

// A main camera over the origin (72 pixels a unit on the default 1280x720 screen) and a
// single-turn prop there, one unit square, with a short sound, past its set-up frame.
struct Spinner {
    explicit Spinner(float speed, bool withCollider = true, RuntimePlatform platform = RuntimePlatform::Desktop) {
        t->GetServices().platform = std::make_unique<PlatformIdentity>(platform);
        SceneObject& cameraObject = t->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().orthographicSize = 5;
        SceneObject& windmill = t->CreateObject("Windmill");
        if (withCollider) windmill.AddComponent<BoxCollider2D>();
        sound = &AddSound(windmill, 0.2f);
        prop = &windmill.AddComponent<RotateObject>();
        prop->speed = speed;
        prop->singleRotate = true;
        t.Frame();
    }
    static Vector2 Pixel(Vector2 world) { return {640 + world.x * 72, 360 + world.y * 72}; }
    // A frame in which the mouse button goes down at the world point.
    void Click(Vector2 world) {
        t->GetInput().SetMouse(Pixel(world), true, true);
        t.Frame();
        t->GetInput().SetMouse(Pixel(world), false, false);
    }
    // Degrees between the prop's rotation and a turn of `degrees` about z.
    float Off(float degrees) { return Angle(prop->GetTransform().Rotation(), Quaternion::AngleAxis(degrees, {0, 0, 1})); }

    TestWorld t;
    RotateObject* prop = nullptr;
    SoundSource* sound = nullptr;
};

TEST(RotateObject, ASingleTurnRunsItsFramesAndEndsWhereTheSpeedTakesIt) {
    struct Case {
        float speed;
        int frames;          // from the touch's frame to the last of the turn
        float afterNine;     // degrees about z nine frames in
        float beforeTheEnd;  // one frame short of the end
        float atTheEnd;
        float nextTurnsFirst;  // the first frame of the next turn, the short way from the end
    };
    // Above 10 degrees a frame the prop lags ever further behind the angle and stops short.
    for (Case c : {Case{5, 72, 45, 355, 0, 5}, Case{-5, 72, -45, -355, 0, -5}, Case{15, 24, 90, 230, 240, 250}}) {
        SCOPED_TRACE(c.speed);
        Spinner s(c.speed);
        s.Click({0, 0});
        EXPECT_TRUE(s.sound->IsPlaying());
        s.t.RunFrames(8);
        EXPECT_LT(s.Off(c.afterNine), 0.01f);
        s.t.RunFrames(c.frames - 10);
        EXPECT_LT(s.Off(c.beforeTheEnd), 0.01f);
        s.t.Frame();
        EXPECT_LT(s.Off(c.atTheEnd), 0.01f);
        s.t.RunFrames(5);
        EXPECT_LT(s.Off(c.atTheEnd), 0.01f) << "the turn is over";
        s.t.RunFrames(20);
        s.Click({0, 0});
        EXPECT_LT(s.Off(c.nextTurnsFirst), 0.01f);
    }
}

TEST(RotateObject, ATouchDuringATurnNeitherRestartsItNorCutsItsSoundOff) {
    Spinner s(5);
    s.Click({0, 0});
    s.t.RunFrames(5);
    s.Click({0, 0.2f});  // frame 7 of the turn, the sound still playing
    s.t.RunFrames(7);
    EXPECT_FALSE(s.sound->IsPlaying()) << "the sound was started again";
    s.Click({0, 0});  // frame 15
    EXPECT_TRUE(s.sound->IsPlaying());
    EXPECT_LT(s.Off(75), 0.01f);
    s.t.RunFrames(57);
    EXPECT_LT(s.Off(0), 0.01f);
    s.t.RunFrames(3);
    EXPECT_LT(s.Off(0), 0.01f) << "the turn ends on its first touch's count";
}

TEST(RotateObject, TouchesThatMissTheProp) {
    Spinner s(5);
    s.Click({2, 0});
    s.t.Frame();
    EXPECT_FALSE(s.sound->IsPlaying());
    EXPECT_LT(s.Off(0), 0.01f);

    // Without a collider of its own, an empty hit is a hit: anywhere but on another collider.
    Spinner bare(5, false);
    SceneObject& barn = bare.t->CreateObject("Barn");
    barn.GetTransform().SetPosition({3, 0, 0});
    barn.AddComponent<BoxCollider2D>();
    bare.Click({3, 0});
    EXPECT_FALSE(bare.sound->IsPlaying());
    bare.Click({-3, 2});
    EXPECT_TRUE(bare.sound->IsPlaying());
    EXPECT_LT(bare.Off(5), 0.01f);
}

TEST(RotateObject, EachPlatformLooksAtItsOwnInput) {
    struct Case {
        RuntimePlatform platform;
        bool mousePressed;
        TouchPhase touchPhase;
        bool turns;
    };
    const Case cases[] = {
        {RuntimePlatform::Desktop, true, TouchPhase::Stationary, true},
        {RuntimePlatform::WindowsEditor, true, TouchPhase::Stationary, true},
        {RuntimePlatform::Desktop, false, TouchPhase::Began, false},
        {RuntimePlatform::Android, false, TouchPhase::Began, true},
        {RuntimePlatform::IPhone, false, TouchPhase::Began, true},
        {RuntimePlatform::Android, false, TouchPhase::Moved, false},
        {RuntimePlatform::Android, true, TouchPhase::Ended, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "platform " << static_cast<int>(c.platform) << ", mouse " << c.mousePressed
                                          << ", touch phase " << static_cast<int>(c.touchPhase));
        Spinner s(5, true, c.platform);
        Vector2 at = Spinner::Pixel({0, 0});
        s.t->GetInput().SetMouse(at, c.mousePressed, c.mousePressed);
        s.t->GetInput().SetTouches({Touch{0, at, c.touchPhase}});
        s.t.Frame();
        EXPECT_EQ(s.sound->IsPlaying(), c.turns);
        EXPECT_LT(s.Off(c.turns ? 5 : 0), 0.01f);
    }
}

TEST(RotateObject, ContinuousSpinTurnsBySpeedPerSecondAndIgnoresTouches) {
    Spinner s(90);
    s.prop->singleRotate = false;
    s.Click({0, 0});
    s.t.RunFrames(29);
    EXPECT_FALSE(s.sound->IsPlaying());
    EXPECT_LT(s.Off(45), 0.01f);  // 30 frames of 1.5 degrees
}

}  // namespace
}  // namespace plimble
