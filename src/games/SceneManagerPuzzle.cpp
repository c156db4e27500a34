/*
 * OnCreate decides whether this service becomes the shared instance or is removed as a copy. The
 * instance is marked to survive scene changes and listens for them, so that the hint hand and
 * banner do not carry over into the next scene. Puzzle code reaches the sounds and the hint
 * through the static reference, which can be empty and is tested before use.
 */
#include "games/SceneManagerPuzzle.h"

#include "core/GameManager.h"
#include "games/HintPath.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

Ref<SceneManagerPuzzle> SceneManagerPuzzle::instance;

namespace {
// Survival and removal are applied to the top of the hierarchy, so the objects around the service
// share its fate.
SceneObject& RootOf(SceneObject& object) {
    SceneObject* root = &object;
    while (root->Parent()) root = root->Parent();
    return *root;
}
}  // namespace

void SceneManagerPuzzle::Describe(ComponentType::Builder<SceneManagerPuzzle>& type) {
    type.Field("characterHideSound", &SceneManagerPuzzle::characterHideSound)
        .Field("stickerShowSound", &SceneManagerPuzzle::stickerShowSound)
        .Field("stickerSelectSound", &SceneManagerPuzzle::stickerSelectSound)
        .Field("dropCorrectSound", &SceneManagerPuzzle::dropCorrectSound)
        .Field("dropWrongSound", &SceneManagerPuzzle::dropWrongSound)
        .Field("myAudioSource", &SceneManagerPuzzle::myAudioSource, kRequired)
        .Field("hintPrefab", &SceneManagerPuzzle::hintPrefab)
        .Field("balloonPrefab", &SceneManagerPuzzle::balloonPrefab)
        .Property("hintPrefabObject", [](const SceneManagerPuzzle& s) {
            return s.hintPrefabObject ? Json(s.hintPrefabObject->Path()) : Json(nullptr);
        })
        .Instance(&SceneManagerPuzzle::instance)
        .Operation("ShowHintHand", &SceneManagerPuzzle::ShowHintHand)
        .Operation("DestroyHintPrefab", &SceneManagerPuzzle::DestroyHintPrefab);
}

void SceneManagerPuzzle::OnCreate() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(RootOf(Object()));
        return;
    }
    instance = this;
    // The handler outlives this object, so it holds a Ref and tests it on each call; a captured
    // raw pointer would dangle once the service is destroyed.
    Ref<SceneManagerPuzzle> self = this;
    GetWorld().Scenes().OnActiveSceneChanged([self](const SceneInfo&, const SceneInfo&) {
        if (self) self->DestroyOnHomeScreen();
        else if (GameManager::instance) GameManager::instance->HideBanner();
    }).Release();
    GetWorld().MarkSurvive(RootOf(Object()));
}

// Called on every change of the active scene, whichever scene comes next. It removes the hint and
// hides the banner but leaves the service itself in place.
void SceneManagerPuzzle::DestroyOnHomeScreen() {
    DestroyHintPrefab();
    if (GameManager::instance) GameManager::instance->HideBanner();
}

void SceneManagerPuzzle::ShowHintHand() {
    if (!hintPrefab) return;
    // One hand at a time: a second one would be left behind when the first is removed.
    DestroyHintPrefab();
    hintPrefabObject = &Instantiate(*hintPrefab, &Object());
}

void SceneManagerPuzzle::ShowHintHand(Vector3 from, Vector3 to) {
    ShowHintHand();
    // The hand may be absent when there is no hintPrefab, and a hint without a HintPath simply
    // keeps its authored stroke.
    if (HintPath* path = hintPrefabObject ? hintPrefabObject->GetComponent<HintPath>() : nullptr) path->Point(from, to);
}

void SceneManagerPuzzle::DestroyHintPrefab() {
    if (hintPrefabObject) GetWorld().DestroyNow(*hintPrefabObject);
    hintPrefabObject = nullptr;
}

void SceneManagerPuzzle::PlayClip(const std::shared_ptr<const AudioClip>& clip) {
    // Without a source the request is dropped silently, so a missing sound does not stop the game.
    if (!myAudioSource) return;
    myAudioSource->clip = clip;
    myAudioSource->Play();
}

}  // namespace plimble
