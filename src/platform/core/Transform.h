#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent,
// and the world placement derived from the chain of parents. The world placement is cached:
// a change of a local value (or of the parent) marks the transform and its descendants
// stale, and a query recomputes only the stale part of the chain above it, so reading every
// object once a frame costs the same whatever the depth of the tree. Marking visits only
// what was read since the last change, so moving a parent of many unread children is cheap.

#include <vector>

#include "platform/core/Math.h"

namespace plimble {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& Object() const { return owner_; }
    [[nodiscard]] Transform* Parent() const { return parent_; }

    [[nodiscard]] Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 local) {
        localPosition_ = local;
        MarkStale();
    }
    [[nodiscard]] Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion local) {
        localRotation_ = local;
        MarkStale();
    }
    [[nodiscard]] Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 local) {
        localScale_ = local;
        MarkStale();
    }

    // A root's world placement is its local one; only children use the cache.
    [[nodiscard]] Vector3 Position() const { return parent_ ? WorldPlacement().position : localPosition_; }
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion Rotation() const { return parent_ ? WorldPlacement().rotation : localRotation_; }
    void SetRotation(Quaternion world);
    // The product of the scales up the chain (rotation between levels is not accounted for).
    [[nodiscard]] Vector3 LossyScale() const { return parent_ ? WorldPlacement().scale : localScale_; }

    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3{0, 0, 1}; }

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

    // Turns the object by `degrees` about `axis` (world space) through the world point
    // `pivot`: both its rotation and its position about the pivot change. A half turn about
    // the up axis mirrors the object's facing and its x about the pivot.
    void RotateAround(Vector3 pivot, Vector3 axis, float degrees);
    // Turns the object in place about an axis of its own (Space::Self) or of the world.
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    // Moves along the object's own axes (Space::Self) or the world's.
    void Translate(Vector3 delta, Space space = Space::Self);

private:
    friend class SceneObject;  // a change of parent makes the placement stale
    friend class World;        // an object leaving its parent leaves its parent's fresh list

    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    [[nodiscard]] const Placement& WorldPlacement() const {
        if (stale_) Refresh();
        return world_;
    }
    // Stale implies every descendant is stale too, so marking stops where it finds one.
    void MarkStale() {
        if (stale_) return;
        stale_ = true;
        if (!freshChildren_.empty()) MarkChildrenStale();
    }
    void MarkChildrenStale();
    void Refresh() const;
    // The world placement from the parent's, which is fresh.
    void Compose() const;
    // Leaves the parent's list of fresh children.
    void Unlist() const;

    // What a step reads and writes most (the parent, the local position, staleness) comes
    // first, so that it shares a cache line.
    SceneObject& owner_;
    Transform* parent_ = nullptr;  // the parent object's, kept by SceneObject
    Vector3 localPosition_;
    mutable bool stale_ = true;
    // `listedAt_` is this one's place in its parent's list of fresh children.
    mutable int listedAt_ = -1;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable Placement world_;
    // The children composed since this transform was last marked stale: every fresh child is
    // here (a stale one may be too).
    mutable std::vector<const Transform*> freshChildren_;
};

}  // namespace plimble
