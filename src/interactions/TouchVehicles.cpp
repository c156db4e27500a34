/*
 * Adds a horn and a speed-up on tap to the crossing movement, whose scene fields come from
 * DescribeCrossing.
 */
#include "interactions/TouchVehicles.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "interactions/CrossingPropFields.h"

namespace plimble {

void TouchVehicles::Describe(ComponentType::Builder<TouchVehicles>& type) { DescribeCrossing(type); }

void TouchVehicles::OnTap(const PointerEvent& event) {
    if (event.clickCount != 1) return;
    if (auto* sound = Object().GetComponent<SoundSource>()) sound->Play();
    // Builds on the current speed: from 3, one tap gives 6 and a second gives 12.
    speed = 2 * speed;
}

}  // namespace plimble
