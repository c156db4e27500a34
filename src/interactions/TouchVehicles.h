#pragma once
// A vehicle that drives across the road when sent (MoveVehicles sends one now and then) and
// answers a tap with its horn and a burst of speed: each tap doubles the speed again, and the
// next crossing starts at the speed the scene set. Taps count even under a dialog, as the
// vehicle is part of the scenery.

#include "interactions/CrossingProp.h"

namespace plimble {

class TouchVehicles : public CrossingProp {
public:
    static void Describe(ComponentType::Builder<TouchVehicles>& type);

    void OnTap(const PointerEvent& event) override;
};

}  // namespace plimble
