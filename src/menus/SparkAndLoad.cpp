#include "menus/SparkAndLoad.h"

#include "core/GameManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace plimble {

void SparkAndLoad(SceneObject& tapped, SceneIndex scene) {
    GameManager* controller = GameManager::instance.Get();
    if (!controller) return;
    if (controller->closeSound) controller->closeSound->Play();
    if (controller->sparkStarPrefab)
        Instantiate(*controller->sparkStarPrefab, tapped.GetTransform().Position(), Quaternion::Identity(), &tapped);
    controller->LoadLevel(scene);
}

}  // namespace plimble
