/*
 * Finds where a tapped object appears in the world, puts the spark there and then asks the
 * GameManager for the new scene. SparkPlace serves UI buttons and plain scene objects alike.
 */
#include "menus/SparkAndLoad.h"

#include "core/GameManager.h"
#include "platform/scene/Instantiate.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace plimble {

namespace {
// Where the tapped object shows: a UI button's place on the screen is its rectangle, not its
// transform.
Vector3 SparkPlace(SceneObject& tapped) {
    const Vector3 at = tapped.GetTransform().Position();
    const auto* rect = tapped.GetComponent<UIRect>();
    const Camera* camera = rect ? Camera::Main(tapped.GetWorld()) : nullptr;
    // Without a UIRect or a main camera, the transform's position is used.
    if (!camera) return at;
    const Rect screen = rect->ScreenRect();
    // A rectangle at x 100 and 40 wide has its centre at 120; the returned point keeps the
    // transform's z.
    const Vector3 centre{screen.x + screen.width / 2, screen.y + screen.height / 2, 0};
    const Vector3 world = camera->ScreenToWorldPoint(centre);
    return {world.x, world.y, at.z};
}
}  // namespace

void SparkAndLoad(SceneObject& tapped, SceneIndex scene) {
    GameManager* controller = GameManager::instance.Get();
    if (!controller) return;
    GameManager::PlayCloseSound();
    if (controller->sparkStarPrefab)
        Instantiate(*controller->sparkStarPrefab, SparkPlace(tapped), Quaternion::Identity(), &tapped);
    controller->LoadLevel(scene);
}

}  // namespace plimble
