#pragma once
// The UI hit test. An element is an active object with a UIRect and an enabled Image whose
// raycastTarget is set (or an enabled Text whose raycastTarget is set), under an enabled
// Canvas. Of the elements whose rectangle contains the point, the one drawn on top wins:
// canvases by sortingOrder, higher first, a later canvas in tree order winning a tie; within a
// canvas the element later in tree order, which is drawn later.

#include "platform/core/Math.h"

namespace plimble {

class SceneObject;
class World;

namespace UIRaycast {
// The front-most element at the screen point (pixels, origin bottom left), or nullptr.
[[nodiscard]] SceneObject* HitTest(World& world, Vector2 screenPoint);
}  // namespace UIRaycast

}  // namespace plimble
