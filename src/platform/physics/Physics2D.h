#pragma once
// The 2D point test. When several colliders contain the point, the front-most one wins:
// the one whose object's sprite renderer has the higher sorting layer, then the higher
// sorting order (objects without a renderer count as the back of "Default"), then the
// smaller world z (nearer a camera looking along +z), then the one made later.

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
