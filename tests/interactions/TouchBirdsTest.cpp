// Birds that cross the sky when sent, and the McDonald rhyme sending them: the crossing to
// the mirror point and back, the tap, the first launch only after the wait, and a bird
// already on its way left alone.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "interactions/TouchBirds.h"
#include "motion/MoveScene.h"
#include "motion/Swipe.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/Assets.h"
#include "platform/services/Services.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvents.h"
#include "rhymes/SceneManagerOldMcDon.h"

namespace plimble {
namespace {

using testing::TestWorld;

TouchBirds& MakeBird(TestWorld& t, Vector3 at, float speed) {
    SceneObject& bird = t->CreateObject("Bird");
    bird.GetTransform().SetPosition(at);
    auto& birds = bird.AddComponent<TouchBirds>();
    birds.speed = speed;
    return birds;
}

TEST(TouchBirds, CrossesToTheMirrorPointThenWaitsWhereItWasPlaced) {
    TestWorld t;
    TouchBirds& bird = MakeBird(t, {8, 3, 2}, 4);
    t.Frame();
    Transform& at = bird.GetTransform();
    EXPECT_FALSE(bird.isMoving) << "a bird placed resting waits to be sent";
    bird.StartAgain();
    t.RunUntil(2);
    EXPECT_NEAR(at.Position().x, 0.1f, 0.1f);
    EXPECT_NEAR(at.Position().z, 1, 0.05f) << "z goes to 0 on the way";
    t.RunUntil(3.9);
    EXPECT_TRUE(bird.isMoving);
    t.RunUntil(4.1);
    EXPECT_FALSE(bird.isMoving);
    EXPECT_NEAR(at.Position().x, 8, 1e-5);
    EXPECT_NEAR(at.Position().y, 3, 1e-5);
    EXPECT_NEAR(at.Position().z, 2, 1e-5);
}

TEST(TouchBirds, ATapPlaysItsSoundAndItsTappedAnimationUntilTheAnimationSaysItIsOver) {
    TestWorld t;
    TouchBirds& bird = MakeBird(t, {8, 3, 0}, 4);
    auto& animator = bird.Object().AddComponent<Animator>();
    animator.controller = t->GetServices().assets->Get<AnimatorController>("anim_actor");  // has "idle"
    auto& sound = bird.Object().AddComponent<SoundSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->length = 0.5f;
    sound.clip = clip;
    t.Frame();
    animator.SetBool("idle", true);
    PointerEvent tap;
    tap.clickCount = 2;
    bird.OnTap(tap);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(animator.GetBool("idle"));
    tap.clickCount = 1;
    bird.OnTap(tap);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FALSE(animator.GetBool("idle"));
    bird.OnAnimationComplete();
    EXPECT_TRUE(animator.GetBool("idle"));
}

// The McDonald director with one bird and what it needs around it, built in code.
struct BirdYard {
    BirdYard() {
        SceneObject& scenery = t->CreateObject("Scenery");
        scroller = &scenery.AddComponent<MoveScene>();
        scroller->layers.push_back({Ref<SceneObject>(t->CreateObject("Ground")), 1});
        SceneObject& farmer = t->CreateObject("Farmer");
        farmer.AddComponent<Animator>();
        director = &t->CreateObject("Director").AddComponent<SceneManagerOldMcDon>();
        director->moveScene = scroller;
        director->swipe = &scenery.AddComponent<Swipe>();
        director->nextPanel = &t->CreateObject("Panel");
        director->character = &farmer;
        director->waitTimeBirds = 2;
    }
    TestWorld t;
    MoveScene* scroller = nullptr;
    SceneManagerOldMcDon* director = nullptr;
};

TEST(SceneManagerOldMcDon, SendsTheFirstBirdAfterTheWaitAndLeavesAFlyingBirdAlone) {
    BirdYard yard;
    TouchBirds& bird = MakeBird(yard.t, {12, 3, 0}, 3);  // a crossing of 8 s
    yard.director->birds.push_back(&bird.Object());
    yard.t.RunUntil(1.95);
    EXPECT_FALSE(bird.isMoving);
    yard.t.RunUntil(2.05);
    ASSERT_TRUE(bird.isMoving);
    bird.speed = 1;  // as if it were slowed on the way: a second send would put it back to 3
    yard.t.RunUntil(6.1);
    EXPECT_TRUE(bird.isMoving);
    EXPECT_EQ(bird.speed, 1);
}

TEST(SceneManagerOldMcDon, WithoutBirdsTheBirdRoutineSaysSoOnceAndTheStoryGoesOn) {
    BirdYard yard;
    yard.t.RunUntil(141);
    int lines = 0;
    for (const std::string& line : yard.t->GetLog().Lines()) lines += line.ends_with(" MoveBirds: there are no birds to send");
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(yard.director->swipe->enableSwipe);
}

}  // namespace
}  // namespace plimble
