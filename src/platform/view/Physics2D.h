#pragma once
// The 2D point test. When several colliders contain the point, they come in the order the
// frame draws them, front-most first (see DrawList.h): the higher sorting layer of the sprite
// renderer on their object, then the higher sorting order (objects without a renderer count
// as the back of "Default"), then the later in tree order. A world point has no place on the
// screen, so UI clips do not apply here; taps honour them.

#include <vector>

#include "platform/core/Math.h"

namespace plimble {

class Collider2D;
class World;

namespace Physics2D {
// The front-most enabled collider on an active object containing the point, or nullptr.
Collider2D* OverlapPoint(World& world, Vector2 worldPoint);
// All of them, front-most first.
std::vector<Collider2D*> OverlapPointAll(World& world, Vector2 worldPoint);
}  // namespace Physics2D

}  // namespace plimble
