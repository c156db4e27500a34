/*
 * Walks the prop toward a target fixed at start, one speed-limited step per frame while isMoving
 * is set, and resets it on arrival.
 */
#include "interactions/CrossingProp.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace plimble {

void CrossingProp::OnStart() {
    currentPosition = GetTransform().Position();
    // Placed at (-8, 3, 5), the prop ends its crossing at (8, 3, 0).
    newPosition = {-currentPosition.x, currentPosition.y, 0};
    initialSpeed = speed;
}

void CrossingProp::StartAgain() {
    isMoving = true;
    speed = initialSpeed;
}

void CrossingProp::Step() {
    if (!isMoving) return;
    Transform& transform = GetTransform();
    transform.SetPosition(MoveTowards(transform.Position(), newPosition, speed * GetWorld().DeltaTime()));
    if (SamePoint(transform.Position(), newPosition)) {
        transform.SetPosition(currentPosition);
        isMoving = false;
    }
}

}  // namespace plimble
