/*
 * Turns the first accepted tap on a balloon into a burst: the balloon's motion is stopped, the
 * burst is made where it stood and tinted, and the body is hidden. The spawner must have set
 * balloonIndex and blastPrefab by then; without a prefab the balloon just disappears.
 */
#include "games/BalloonTouch.h"

#include "core/GameManager.h"
#include "motion/MoveObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

void BalloonTouch::Describe(ComponentType::Builder<BalloonTouch>& type) {
    type.Field("balloonIndex", &BalloonTouch::balloonIndex)
        .Field("blastPrefab", &BalloonTouch::blastPrefab)
        .Property("blasted", [](const BalloonTouch& b) { return Json(b.blasted); })
        .Operation("RemoveBalloon", &BalloonTouch::RemoveBalloon);
}

void BalloonTouch::OnStart() { moveObj = Object().GetComponent<MoveObject>(); }

void BalloonTouch::OnTap(const PointerEvent& event) {
    if (GameManager::TapsBlocked()) return;
    if (event.clickCount != 1 || blasted) return;
    // Set before the burst and never cleared here, so one balloon cannot burst twice through taps.
    blasted = true;
    BalloonBlast(GetTransform().Position());
}

Color BalloonTouch::BlastColor(int index) const {
    // A spawner with more pictures than colours would read past the table.
    if (index < 0 || index >= static_cast<int>(blastColor.size())) return blastColor[0];
    return blastColor[static_cast<size_t>(index)];
}

void BalloonTouch::BalloonBlast(Vector3 position) {
    if (moveObj) moveObj->SetEnabled(false);
    if (blastPrefab) {
        SceneObject& burst = Instantiate(*blastPrefab, {position.x, position.y, 0}, Quaternion::Identity());
        // A copy, so the random alpha below leaves the table's colour as it is. Index 3, for
        // example, gives cyan.
        Color c = BlastColor(balloonIndex);
        c.a = GetWorld().GetRandom().Range(0.5f, 0.9f);
        if (auto* particles = burst.GetComponent<ParticleBurst>()) particles->startColor = c;
        else if (auto* drawing = burst.GetComponent<SpriteRenderer>()) drawing->color = c;
    }
    RemoveBalloon();
}

// Also offered as an operation; called that way it hides the body with no burst and leaves
// `blasted` unchanged.
void BalloonTouch::RemoveBalloon() {
    Object().SetActive(false);
    if (auto* drawing = Object().GetComponent<SpriteRenderer>()) drawing->SetEnabled(false);
}

}  // namespace plimble
