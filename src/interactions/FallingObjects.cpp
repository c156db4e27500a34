/*
 * Runs streams of falling objects as routines steered by one shared flag, `keepFalling`. LetStart
 * raises the flag and starts a stream, which calls DropOne and waits in turn until it finds the
 * flag cleared. DropOne makes one object and overwrites its template's picture, path and speeds
 * with random values, skipping whichever component the object lacks.
 */
#include "interactions/FallingObjects.h"

#include "interactions/RotateObject.h"
#include "motion/MoveObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

void FallingObjects::Describe(ComponentType::Builder<FallingObjects>& type) {
    type.Field("objectPrefab", &FallingObjects::objectPrefab, kRequired)
        .Field("delaySpeed", &FallingObjects::delaySpeed)
        .Field("allSprites", &FallingObjects::allSprites)
        .Field("startPositionY", &FallingObjects::startPositionY)
        .Field("endPositionY", &FallingObjects::endPositionY)
        .Field("maxLeft", &FallingObjects::maxLeft)
        .Field("maxRight", &FallingObjects::maxRight)
        .Field("layerIndex", &FallingObjects::layerIndex)
        .Field("layerName", &FallingObjects::layerName)
        .Field("selfStopTime", &FallingObjects::selfStopTime)
        .Property("keepFalling", [](const FallingObjects& f) { return f.keepFalling; })
        .Operation("LetStart", &FallingObjects::LetStart)
        .Operation("StopFalling", &FallingObjects::StopFalling)
        .Check([](const FallingObjects& f) {
            if (!f.objectPrefab) return "objectPrefab must name the falling object's template";
            // Equal bounds pass: every object then falls straight down.
            if (f.maxLeft > f.maxRight) return "maxLeft must not be greater than maxRight";
            return "";
        });
}

void FallingObjects::OnStart() {
    if (layerName.empty()) layerName = "UI";
    if (selfStopTime > 0) StartRoutine("SelfStartAndStop", SelfStartAndStop());
}

void FallingObjects::LetStart() {
    // Raised before the routine starts, because its loop tests the flag before the first drop.
    keepFalling = true;
    StartRoutine("StartFalling", StartFalling());
}

void FallingObjects::StopFalling() { keepFalling = false; }

Routine FallingObjects::SelfStartAndStop() {
    LetStart();
    co_await Wait(selfStopTime);
    keepFalling = false;
}

// Drops first and waits afterwards: with a `delaySpeed` of 0.8 and a `selfStopTime` of 2, objects
// appear at about 0, 0.8 and 1.6 seconds, and the check near 2.4 ends the stream.
Routine FallingObjects::StartFalling() {
    while (keepFalling) {
        DropOne();
        co_await Wait(delaySpeed);
    }
}

void FallingObjects::DropOne() {
    if (!objectPrefab) return;
    Random& random = GetWorld().GetRandom();
    Vector3 start{random.Range(maxLeft, maxRight), startPositionY, 0};
    SceneObject& falling = Instantiate(*objectPrefab, start, Quaternion::Identity(), &Object());
    if (auto* drawing = falling.GetComponentInChildren<SpriteRenderer>()) {
        // With no pictures to choose from the object keeps its template's own.
        if (!allSprites.empty())
            drawing->sprite = allSprites[static_cast<size_t>(random.Range(0, static_cast<int>(allSprites.size())))];
        drawing->sortingOrder = layerIndex;
        drawing->sortingLayerName = layerName;
    }
    if (auto* mover = falling.GetComponent<MoveObject>()) {
        // The end x is drawn separately from the start x, which gives the sideways drift: with
        // bounds -5 and 5, an object may start at -3 and end at 4.
        mover->newPosition = {random.Range(maxLeft, maxRight), endPositionY, 0};
        mover->speed = random.Range(2.0f, 4.5f);
    }
    // The range is all positive, so the objects turn the same way and differ only in pace.
    if (auto* spinner = falling.GetComponent<RotateObject>()) spinner->speed = random.Range(10.0f, 90.0f);
}

}  // namespace plimble
