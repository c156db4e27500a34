#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Transform.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

// The share of its area an object keeps on the xy plane below which it is seen edge-on
// (tilted within about 0.006 degrees of it) and covers nothing.
constexpr float kEdgeOnAreaShare = 1e-4f;

// The object's local (x, y) of the world point (x, y), looking along the world z axis: the
// object's local x and y axes as seen on the xy plane, inverted. This holds for any turn, a
// half turn about y (a mirror) included, where the 3D inverse would not ignore z.
std::optional<Vector2> LocalPointOf(const Transform& t, Vector2 worldPoint) {
    Vector3 origin = t.Position();
    Vector2 ax = (t.TransformPoint({1, 0, 0}) - origin).XY();
    Vector2 ay = (t.TransformPoint({0, 1, 0}) - origin).XY();
    float det = ax.x * ay.y - ax.y * ay.x;
    Vector3 scale = t.LossyScale();
    float fullArea = std::fabs(scale.x * scale.y);
    if (fullArea == 0 || std::fabs(det) < kEdgeOnAreaShare * fullArea) return std::nullopt;
    Vector2 d = worldPoint - origin.XY();
    return Vector2{(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

// A flat box on the xy plane at the object's world z.
Bounds FlatBox(Vector2 min, Vector2 max, float z) { return {{min.x, min.y, z}, {max.x, max.y, z}}; }

float WorldRadius(const Transform& t, float radius) {
    Vector3 s = t.LossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

void BoxCollider2D::Describe(ComponentType::Builder<BoxCollider2D>& type) {
    type.Field<Vector2>("offset", &BoxCollider2D::offset).Field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    std::optional<Vector2> local = LocalPointOf(GetTransform(), worldPoint);
    if (!local) return false;
    Vector2 d = *local - offset;
    return std::fabs(d.x) <= std::fabs(size.x) / 2 && std::fabs(d.y) <= std::fabs(size.y) / 2;
}

Bounds BoxCollider2D::WorldBounds() const {
    const Transform& t = GetTransform();
    Vector2 half = size * 0.5f;
    Vector3 first = t.TransformPoint(offset - half);
    Bounds box{first, first};
    box.Encapsulate(t.TransformPoint(offset + Vector2{half.x, -half.y}));
    box.Encapsulate(t.TransformPoint(offset + Vector2{-half.x, half.y}));
    box.Encapsulate(t.TransformPoint(offset + half));
    return FlatBox(box.min.XY(), box.max.XY(), t.Position().z);
}

void CircleCollider2D::Describe(ComponentType::Builder<CircleCollider2D>& type) {
    type.Field<Vector2>("offset", &CircleCollider2D::offset).Field("radius", &CircleCollider2D::radius);
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const Transform& t = GetTransform();
    Vector2 d = worldPoint - t.TransformPoint(offset).XY();
    float r = WorldRadius(t, radius);
    return d.x * d.x + d.y * d.y <= r * r;
}

Bounds CircleCollider2D::WorldBounds() const {
    const Transform& t = GetTransform();
    Vector2 centre = t.TransformPoint(offset).XY();
    float r = WorldRadius(t, radius);
    return FlatBox(centre - Vector2{r, r}, centre + Vector2{r, r}, t.Position().z);
}

}  // namespace plimble
