#include "rhymes/SceneManagerRow.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

namespace {
constexpr float kBoatTurnOffset = 3;  // the boat and its path turn about points this far beside them
}  // namespace

void SceneManagerRow::Describe(ComponentType::Builder<SceneManagerRow>& type) {
    type.Field("character", &SceneManagerRow::character, kRequired)
        .Field("path", &SceneManagerRow::path, kRequired)
        .Field("boyAnimator", &SceneManagerRow::boyAnimator, kRequired);
    DescribeWalking(type, "isBoatFacingRight");
    type.Operation("NextRhymes", &SceneManagerRow::NextRhymes).Check([](const SceneManagerRow& d) {
        return d.WalkingProblem();
    });
}

Routine SceneManagerRow::DesignStory() {
    co_await Wait(123);
    co_await Mark(123);
    // The song is over; he rests his oars and the child's walks run at twice the speeds.
    LogLine("enable swipe");
    if (swipe) swipe->enableSwipe = true;
    SetPose(boyAnimator, "idle", true, "wait", true);
    if (moveScene) moveScene->SetSpeed(2);
    ShowNextStep();
}

void SceneManagerRow::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        // Turning to face right the pivots lie to the right; turning to face left, to the left.
        const float side = isRight ? 1.0f : -1.0f;
        if (character) TurnBeside(character->GetTransform(), side * kBoatTurnOffset);
        if (path) TurnBeside(path->GetTransform(), side * kBoatTurnOffset);
    }
    SetPose(boyAnimator, "idle", true, "wait", false);
}

void SceneManagerRow::StopCharacters() {
    isCharacterMoving = false;
    SetPose(boyAnimator, "idle", true, "wait", true);
}

}  // namespace plimble
