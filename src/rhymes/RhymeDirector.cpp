/*
 * Carries the start, end and hint handling that the rhyme scenes share. OnStart launches the
 * derived class's DesignStory; ShowNextStep stores the hint instance in `swipePrefabObject`, and a
 * later MoveRight destroys it through that handle. The free functions that take a Ref skip their
 * work when it is empty, so a story can keep running after a character is gone.
 */
#include "rhymes/RhymeDirector.h"

#include "core/GameManager.h"
#include "motion/HalfTurn.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace plimble {

void RhymeDirector::OnStart() {
    // Without a GameManager the banner is skipped, but the story still starts.
    if (GameManager::instance) GameManager::instance->ShowBanner();
    StartRoutine(storyName_, DesignStory());
}

void RhymeDirector::MoveRight() {
    RemoveHint();
    SwipeScroller::MoveRight();
}

void RhymeDirector::ShowNextStep() {
    if (nextPanel) nextPanel->SetActive(true);
    // The handle holds one hint, so call this once per story: a second instance would replace the
    // first, which RemoveHint could then no longer reach.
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

void RhymeDirector::PlayCloseSound() {
    GameManager::PlayCloseSound();
}

std::string RhymeDirector::WalkingProblem() const {
    if (nextsceneNo == SceneIndex::Z_NoScene) return "nextsceneNo: Z_NoScene is no scene; the next step must lead to one";
    return "";
}

void TurnBeside(Transform& transform, float offsetX) {
    // The pivot keeps the object's y and z. With x = 3 and offsetX = 0.5 it lies at 3.5, and the
    // half turn leaves the object at x = 4.
    Vector3 at = transform.Position();
    HalfTurn(transform, {at.x + offsetX, at.y, at.z}, transform.Up());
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
