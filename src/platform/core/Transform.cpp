#include "platform/core/Transform.h"

#include <vector>

#include "platform/core/SceneObject.h"

namespace plimble {

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkStale() {
    if (stale_) return;
    stale_ = true;
    if (owner_.ChildCount() == 0) return;
    // Kept between calls: moving a parent each frame then costs no allocation.
    static thread_local std::vector<const SceneObject*> pending;
    pending.push_back(&owner_);
    while (!pending.empty()) {
        const SceneObject& o = *pending.back();
        pending.pop_back();
        for (size_t i = 0, n = o.ChildCount(); i < n; ++i) {
            SceneObject& child = *o.Child(i);
            Transform& t = child.GetTransform();
            if (t.stale_) continue;
            t.stale_ = true;
            if (child.ChildCount() > 0) pending.push_back(&child);
        }
    }
}

void Transform::Refresh() const {
    const Transform* p = Parent();
    if (p && p->stale_) {
        // Recomputes the stale chain above, from the first fresh ancestor (or the root) down.
        std::vector<const Transform*> chain;
        for (const Transform* t = p; t && t->stale_; t = t->Parent()) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Compose();
    }
    Compose();
}

void Transform::Compose() const {
    if (const Transform* p = Parent()) {
        const Placement& pw = p->world_;
        world_.position = pw.position + pw.rotation * Scale(pw.scale, localPosition_);
        world_.rotation = pw.rotation * localRotation_;
        world_.scale = Scale(pw.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = Parent();
    SetLocalRotation(p ? (p->Rotation().Inverse() * world).Normalized() : world.Normalized());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = Rotation().Inverse() * (world - Position());
    Vector3 s = LossyScale();
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::RotateAround(Vector3 pivot, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 offset = Position() - pivot;
    SetPosition(pivot + q * offset);
    SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation((localRotation_ * q).Normalized());
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

}  // namespace plimble
