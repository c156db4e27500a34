/*
 * Runs a timed story that poses Mary and starts or stops the scrolling world, then gives the scene
 * to the child's swipes. The pose helpers pair each pose with the world's motion, so that the two
 * change together. DesignStory waits from cue to cue, and each Mark carries the sum of the Waits
 * so far: 7.5, then 7.5 + 0.2 = 7.7, then 11.7. A changed Wait therefore shifts the Marks after
 * it. Swipes are enabled at the last cue, once the story has finished posing her.
 */
#include "rhymes/SceneManagerSkipTo.h"

#include "motion/HalfTurn.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

namespace {
constexpr float kMaryPivotOffset = -2;  // Mary turns about the point 2 units left of the director
}  // namespace

void SceneManagerSkipTo::Describe(ComponentType::Builder<SceneManagerSkipTo>& type) {
    type.Field("character", &SceneManagerSkipTo::character, kRequired)
        .Field("bucket", &SceneManagerSkipTo::bucket, kRequired)
        .Field("bucketInMarysHand", &SceneManagerSkipTo::bucketInMarysHand, kRequired);
    DescribeWalking(type, "isMaryFacingRight");
    // The first problem found is the one returned: each later test runs while the string is still
    // empty.
    type.Operation("NextRhyme", &SceneManagerSkipTo::NextRhyme).Check([](const SceneManagerSkipTo& d) {
        std::string problem = d.WalkingProblem();
        if (problem.empty()) problem = Needs<Animator>(d.character, "character", "Animator");
        if (problem.empty()) problem = Needs<SpriteRenderer>(d.bucketInMarysHand, "bucketInMarysHand", "SpriteRenderer");
        return problem;
    });
}

// The animator is looked up before the base OnStart runs; without a character it is null.
void SceneManagerSkipTo::OnStart() {
    maryAnimator = character ? character->GetComponent<Animator>() : nullptr;
    RhymeDirector::OnStart();
}

void SceneManagerSkipTo::MaryStop() {
    SetPose(maryAnimator, "idle", true, "jump", false);
    SetSceneMoving(false);
}

void SceneManagerSkipTo::MaryJump() {
    SetPose(maryAnimator, "idle", false, "jump", true);
    SetSceneMoving(true);
}

void SceneManagerSkipTo::MaryWalk() {
    SetPose(maryAnimator, "idle", false, "jump", false);
    SetSceneMoving(true);
}

Routine SceneManagerSkipTo::DesignStory() {
    // Set directly, as MaryJump would also start the world scrolling.
    SetPose(maryAnimator, "idle", false, "jump", true);  // jumping on the spot
    co_await Wait(7.5f);
    co_await Mark(7.5);
    SetPose(maryAnimator, "idle", true, "jump", false);
    co_await Wait(0.2f);
    co_await Mark(7.7);
    SetActive(bucket, true);  // the bucket is down
    co_await Wait(4);
    co_await Mark(11.7);  // a verse with nothing new
    co_await Wait(5);
    co_await Mark(16.7);
    MaryWalk();  // off she goes, without it
    // Alpha 0 hides the carried bucket while its object stays active.
    if (bucketInMarysHand) {
        if (auto* held = bucketInMarysHand->GetComponent<SpriteRenderer>()) held->color = {1, 1, 1, 0};
    }
    co_await Wait(19.5f);
    co_await Mark(36.2);
    MaryStop();
    co_await Wait(6);
    co_await Mark(42.2);
    MaryJump();  // the jumping verses run at twice the speed
    // The doubling holds through three jumping stretches, until 88.4, as MaryJump leaves the speed
    // alone.
    if (moveScene) moveScene->SetSpeed(2);
    co_await Wait(7);
    co_await Mark(49.2);
    MaryStop();
    co_await Wait(5);
    co_await Mark(54.2);
    MaryJump();
    co_await Wait(8.2f);
    co_await Mark(62.4);
    MaryStop();
    co_await Wait(10);
    co_await Mark(72.4);
    MaryJump();
    co_await Wait(7);
    co_await Mark(79.4);
    MaryStop();
    co_await Wait(9);
    co_await Mark(88.4);
    // Halving undoes the doubling, 2 x 0.5 = 1, so the closing SetSpeed(3) starts from the
    // authored speeds.
    if (moveScene) moveScene->SetSpeed(0.5f);  // back to the authored speeds
    MaryWalk();
    co_await Wait(15);
    co_await Mark(103.4);
    MaryStop();
    co_await Wait(9);
    co_await Mark(112.4);
    MaryWalk();
    co_await Wait(15);
    co_await Mark(127.4);
    MaryStop();
    co_await Wait(13);
    co_await Mark(140.4);
    MaryWalk();
    co_await Wait(10.2f);
    co_await Mark(150.6);
    MaryStop();
    co_await Wait(15);
    co_await Mark(165.6);
    // The song is over; the child's walks run at three times the authored speeds.
    LogLine("enable swipe");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(3);
    ShowNextStep();
}

// A swipe the way she already faces just renews the jump pose. The pivot comes from the director's
// position and not from hers: with the director at x = 5 it is 5 - 2 = 3 for either direction, so
// turning there and back returns her to her place.
void SceneManagerSkipTo::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        if (character) {
            Vector3 at = GetTransform().Position();
            HalfTurn(character->GetTransform(), {at.x + kMaryPivotOffset, at.y, at.z}, GetTransform().Up());
        }
    }
    SetPose(maryAnimator, "idle", false, "jump", true);
}

void SceneManagerSkipTo::StopCharacters() {
    isCharacterMoving = false;
    SetPose(maryAnimator, "idle", true, "jump", false);
}

}  // namespace plimble
