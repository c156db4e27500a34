#pragma once
// The half turn the game's movers and directors share: 180 degrees about an object's own up
// axis through its own position. It mirrors the object's facing and leaves it where it stands.

namespace plimble {

class Transform;

void HalfTurn(Transform& transform);

}  // namespace plimble
