#include "rhymes/RhymeDirector.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace plimble {

namespace {
constexpr int kLayersLeft = -1;
constexpr int kLayersRight = 1;
constexpr float kHalfTurnDegrees = 180.0f;
}  // namespace

void RhymeDirector::Step() {
    if (!swipe || !moveScene || !swipe->enableSwipe) return;
    if (swipe->SwipeLeft()) {
        MoveLeft();
    } else if (swipe->SwipeRight()) {
        MoveRight();
    }
    // The countdown starts in the frame of the swipe. It also runs out at once when the
    // story left the scroller moving, since it starts at 0.
    if (moveScene->isMoving) {
        tempTimeMoveAfterSwipe -= GetWorld().DeltaTime();
        if (tempTimeMoveAfterSwipe < 0) {
            moveScene->isMoving = false;
            StopCharacters();
        }
    } else if (moveScene->isSceneLimitReached && isCharacterMoving) {
        // The scroller stopped itself at an end of the scene.
        StopCharacters();
    }
}

void RhymeDirector::MoveLeft() { Walk(kLayersLeft, true); }

void RhymeDirector::MoveRight() {
    RemoveHint();
    Walk(kLayersRight, false);
}

void RhymeDirector::Walk(int direction, bool isRight) {
    if (!moveScene) return;
    moveScene->moveDirection = direction;
    moveScene->isMoving = true;
    tempTimeMoveAfterSwipe = timeMoveAfterSwipe;
    MoveCharactersonSwipe(isRight);
}

void RhymeDirector::ShowNextStep() {
    if (nextPanel) nextPanel->SetActive(true);
    if (showSwipePrefab) swipePrefabObject = &Instantiate(*showSwipePrefab, &Object());
}

void RhymeDirector::RemoveHint() {
    if (swipePrefabObject) GetWorld().Destroy(*swipePrefabObject);
}

void RhymeDirector::LoadNextScene() {
    if (GameManager::instance) GameManager::instance->LoadLevel(nextsceneNo);
}

void RhymeDirector::SetSceneMoving(bool moving) {
    if (moveScene) moveScene->isMoving = moving;
}

std::string RhymeDirector::WalkingProblem() const {
    if (nextsceneNo == SceneIndex::Z_NoScene) return "nextsceneNo: Z_NoScene is no scene; the next step must lead to one";
    return "";
}

void TurnAbout(Transform& transform, Vector3 pivot, Vector3 axis) { transform.RotateAround(pivot, axis, kHalfTurnDegrees); }

void TurnBeside(Transform& transform, float offsetX) {
    Vector3 at = transform.Position();
    TurnAbout(transform, {at.x + offsetX, at.y, at.z}, transform.Up());
}

void SetBool(const Ref<Animator>& animator, const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void SetPose(const Ref<Animator>& animator, const char* first, bool firstValue, const char* second, bool secondValue) {
    SetBool(animator, first, firstValue);
    SetBool(animator, second, secondValue);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace plimble
