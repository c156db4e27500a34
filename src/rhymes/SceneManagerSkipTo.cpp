#include "rhymes/SceneManagerSkipTo.h"

#include "core/GameManager.h"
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
    type.Operation("NextRhyme", &SceneManagerSkipTo::NextRhyme).Check([](const SceneManagerSkipTo& d) {
        std::string problem = d.WalkingProblem();
        if (problem.empty()) problem = Needs<Animator>(d.character, "character", "Animator");
        if (problem.empty()) problem = Needs<SpriteRenderer>(d.bucketInMarysHand, "bucketInMarysHand", "SpriteRenderer");
        return problem;
    });
}

void SceneManagerSkipTo::OnStart() {
    maryAnimator = character ? character->GetComponent<Animator>() : nullptr;
    if (GameManager::instance) GameManager::instance->ShowBanner();
    StartRoutine("DesignStory", DesignStory());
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
    SetPose(maryAnimator, "idle", false, "jump", true);  // 0: jumping on the spot
    co_await Wait(7.5f);
    SetPose(maryAnimator, "idle", true, "jump", false);  // 7.5
    co_await Wait(0.2f);
    SetActive(bucket, true);  // 7.7: the bucket is down
    co_await Wait(4);
    co_await Wait(5);  // 11.7: a verse with nothing new
    MaryWalk();  // 16.7: off she goes, without it
    if (bucketInMarysHand) {
        if (auto* held = bucketInMarysHand->GetComponent<SpriteRenderer>()) held->color = {1, 1, 1, 0};
    }
    co_await Wait(19.5f);
    MaryStop();  // 36.2
    co_await Wait(6);
    MaryJump();  // 42.2: the jumping verses run at twice the speed
    if (moveScene) moveScene->SetSpeed(2);
    co_await Wait(7);
    MaryStop();  // 49.2
    co_await Wait(5);
    MaryJump();  // 54.2
    co_await Wait(8.2f);
    MaryStop();  // 62.4
    co_await Wait(10);
    MaryJump();  // 72.4
    co_await Wait(7);
    MaryStop();  // 79.4
    co_await Wait(9);
    if (moveScene) moveScene->SetSpeed(0.5f);  // 88.4: back to the authored speeds
    MaryWalk();
    co_await Wait(15);
    MaryStop();  // 103.4
    co_await Wait(9);
    MaryWalk();  // 112.4
    co_await Wait(15);
    MaryStop();  // 127.4
    co_await Wait(13);
    MaryWalk();  // 140.4
    co_await Wait(10.2f);
    MaryStop();  // 150.6
    co_await Wait(15);
    // 165.6: the song is over; the child's walks run at three times the authored speeds.
    LogLine("enable swipe");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(3);
    ShowNextStep();
}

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
