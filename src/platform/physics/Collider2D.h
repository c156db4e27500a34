#pragma once
// 2D colliders: the shapes that taps and the point test hit. Component `enabled` switches
// a collider on and off; a collider on an inactive object is never hit.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class Collider2D : public Component {
public:
    Vector2 offset;  // from the object's position, in its local units

    // Whether the world point (x, y) lies within the shape (z is ignored).
    [[nodiscard]] virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    [[nodiscard]] virtual Bounds WorldBounds() const = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    static void Describe(ComponentType::Builder<BoxCollider2D>& type);
    Vector2 size{1, 1};  // local units, scaled (and turned) with the object
    [[nodiscard]] bool OverlapPoint(Vector2 worldPoint) const override;
    [[nodiscard]] Bounds WorldBounds() const override;
};

class CircleCollider2D final : public Collider2D {
public:
    static void Describe(ComponentType::Builder<CircleCollider2D>& type);
    float radius = 0.5f;  // local units, scaled by the larger of the object's x and y scale
    [[nodiscard]] bool OverlapPoint(Vector2 worldPoint) const override;
    [[nodiscard]] Bounds WorldBounds() const override;
};

}  // namespace plimble
