#include "rhymes/SceneManagerTwinkle.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

namespace {
constexpr float kStarTurnOffset = 0.8f;  // the star turns about a point this far beside it
constexpr float kPathTurnOffset = 0.5f;  // and its path likewise
}  // namespace

void SceneManagerTwinkle::Describe(ComponentType::Builder<SceneManagerTwinkle>& type) {
    type.Field("character", &SceneManagerTwinkle::character, kRequired)
        .Field("path", &SceneManagerTwinkle::path, kRequired);
    DescribeWalking(type, "isStarFacingRight");
    type.Field("snowFallPrefab", &SceneManagerTwinkle::snowFallPrefab)
        .Operation("NextPuzzle", &SceneManagerTwinkle::NextPuzzle)
        .Check([](const SceneManagerTwinkle& d) { return d.WalkingProblem(); });
}

Routine SceneManagerTwinkle::DesignStory() {
    co_await Wait(136);
    co_await Mark(136);
    // The song is over; the child's walks run at three times the authored speeds.
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(3);
    ShowNextStep();
    PlayCloseSound();
}

void SceneManagerTwinkle::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    if (isFacingRight == isRight) return;
    isFacingRight = isRight;
    // Turning to face right the pivots lie to the left; turning to face left, to the right.
    const float side = isRight ? -1.0f : 1.0f;
    if (character) TurnBeside(character->GetTransform(), side * kStarTurnOffset);
    if (path) TurnBeside(path->GetTransform(), side * kPathTurnOffset);
}

}  // namespace plimble
