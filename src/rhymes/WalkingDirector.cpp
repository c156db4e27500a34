/*
 * Keeps a walking character's pose in step with its movement: each start or stop sets
 * isCharacterMoving and both animator flags together, so "idle" and "walk" are given opposite
 * values.
 */
#include "rhymes/WalkingDirector.h"

#include "motion/HalfTurn.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace plimble {

std::string WalkingDirector::CharacterProblem() const {
    std::string problem = WalkingProblem();
    return problem.empty() ? Needs<Animator>(character, "character", "Animator") : problem;
}

void WalkingDirector::OnStart() {
    // Taken before the base class starts, so that a pose set during that start already has its
    // animator; null without a character.
    farmerAnimator = character ? character->GetComponent<Animator>() : nullptr;
    RhymeDirector::OnStart();
}

void WalkingDirector::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    // A second swipe the same way skips the turn.
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        if (character) HalfTurn(character->GetTransform());
    }
    SetPose(farmerAnimator, "idle", false, "walk", true);
}

void WalkingDirector::StopCharacters() {
    isCharacterMoving = false;
    SetPose(farmerAnimator, "idle", true, "walk", false);
    SetSceneMoving(false);
}

void WalkingDirector::MoveCharacters() {
    isCharacterMoving = true;
    SetPose(farmerAnimator, "idle", false, "walk", true);
    SetSceneMoving(true);
}

}  // namespace plimble
