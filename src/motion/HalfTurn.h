#pragma once
// The half turn the game's movers and directors share: 180 degrees about a vertical axis. It
// mirrors the object's facing; about the object's own up axis through its own position it
// leaves the object where it stands, about another pivot it mirrors its x about the pivot.

#include "platform/core/Math.h"

namespace plimble {

class Transform;

void HalfTurn(Transform& transform);
void HalfTurn(Transform& transform, Vector3 pivot, Vector3 axis);

}  // namespace plimble
