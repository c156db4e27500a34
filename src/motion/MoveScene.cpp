/*
 * Scrolls a list of layers sideways and halts at the ends of the scene. OnStart picks the last
 * layer as the one to measure; Step compares its x with the limit for the current direction, then
 * either moves the layers by a signed time step or stops. Reaching a limit clears isMoving, so
 * whoever steers the scroller must set it again to travel back.
 */
#include "motion/MoveScene.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr int kRight = 1;
constexpr int kLeft = -1;
}  // namespace

void MoveScene::Describe(ComponentType::Builder<MoveScene>& type) {
    type.Field("layers", &MoveScene::layers, kRequired)
        .Field("isMoving", &MoveScene::isMoving)
        .Field("moveDirection", &MoveScene::moveDirection)
        .Field("sceneLimitStart", &MoveScene::sceneLimitStart)
        .Field("sceneLimitEnd", &MoveScene::sceneLimitEnd)
        .Field("layerToLimit", &MoveScene::layerToLimit)
        .Field("isSceneLimitReached", &MoveScene::isSceneLimitReached)
        .Operation("SetSpeed", &MoveScene::SetSpeed);
}

void MoveScene::SetSpeed(float sceneSpeed) {
    // A factor of 0 would wipe out the speeds for good, as no later factor could bring them back,
    // so it is ignored along with negative ones.
    if (sceneSpeed <= 0) return;
    for (SceneLayer& l : layers) l.speed *= sceneSpeed;
}

void MoveScene::OnStart() {
    layerToLimit = layers.empty() ? Ref<SceneObject>() : layers.back().layer;
    if (!layerToLimit)
        LogError("MoveScene on " + Object().Path() + " has no last layer to stop at: give \"layers\" at least one "
                 "layer whose \"layer\" names an object",
                 &Object());
}

void MoveScene::Step() {
    // Without a limit layer the ends of the scene are unknown: standing still is the safe choice.
    if (!isMoving || !layerToLimit) return;
    float limitX = layerToLimit->GetTransform().Position().x;
    if (moveDirection == kRight) {
        if (limitX < sceneLimitStart) {
            // The time step carries the sign: at speed 2 and a frame of 0.05 s a layer goes 0.1
            // units right here and 0.1 left in the other branch.
            MoveLayers(GetWorld().DeltaTime() * kRight);
        } else {
            StopAtLimit();
        }
    } else if (moveDirection == kLeft) {
        if (limitX > sceneLimitEnd) {
            MoveLayers(GetWorld().DeltaTime() * kLeft);
        } else {
            StopAtLimit();
        }
    }
}

void MoveScene::MoveLayers(float step) {
    for (const SceneLayer& l : layers) {
        // An entry without an object is passed over; OnStart insists on the last one alone.
        if (!l.layer) continue;
        Transform& t = l.layer->GetTransform();
        Vector3 p = t.Position();
        // Layers are placed in the plane of the scene (z = 0), whatever depth they were authored at.
        t.SetPosition({p.x + l.speed * step, p.y, 0});
    }
    isSceneLimitReached = false;
}

void MoveScene::StopAtLimit() {
    isMoving = false;
    isSceneLimitReached = true;
}

}  // namespace plimble
