/*
 * Setters only mark placements stale, and a later world query composes what it needs from the top
 * down. Composing enters a child in its parent's fresh list, and marking follows those lists, so a
 * fresh child missing from its list would keep an outdated placement. The world-space setters
 * convert to the parent's space and then use the local setters, which do the marking.
 */
#include "platform/core/Transform.h"

#include <vector>

namespace plimble {

void Transform::MarkChildrenStale() {
    // Kept between calls: moving a parent each frame then costs no allocation.
    static thread_local std::vector<const Transform*> pending;
    pending.push_back(this);
    while (!pending.empty()) {
        const Transform& t = *pending.back();
        pending.pop_back();
        for (const Transform* child : t.freshChildren_) {
            child->listedAt_ = -1;
            // A child marked by its own setter stays listed while stale. Its descendants were
            // marked at that time, so it needs no second visit.
            if (child->stale_) continue;
            child->stale_ = true;
            if (!child->freshChildren_.empty()) pending.push_back(child);
        }
        t.freshChildren_.clear();
    }
}

void Transform::Refresh() const {
    if (parent_ && parent_->stale_) {
        // Recomputes the stale chain above, from the first fresh ancestor (or the root) down.
        std::vector<const Transform*> chain;
        // The chain is collected upwards and composed in reverse, because Compose reads the
        // parent's `world_`. With B and C stale under a fresh A, a query on C's child composes B,
        // then C, then the child.
        for (const Transform* t = parent_; t && t->stale_; t = t->parent_) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Compose();
    }
    Compose();
}

void Transform::Compose() const {
    if (const Transform* p = parent_) {
        const Placement& pw = p->world_;
        world_.position = pw.position + pw.rotation * Scale(pw.scale, localPosition_);
        world_.rotation = pw.rotation * localRotation_;
        world_.scale = Scale(pw.scale, localScale_);
        // A child that went stale through its own setter is still listed, and the test keeps it
        // from being entered twice.
        if (listedAt_ < 0) {
            listedAt_ = static_cast<int>(p->freshChildren_.size());
            p->freshChildren_.push_back(this);
        }
    } else {
        // A root answers queries from its local values, but its children read `world_`, so it is
        // filled here when one of them needs it.
        world_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::Unlist() const {
    if (listedAt_ < 0) return;
    auto& list = parent_->freshChildren_;
    const Transform* last = list.back();
    // The last entry takes over the freed place, so leaving needs no search. If this is the last
    // entry itself, the writes hit its own fields, which is why `listedAt_` is reset at the very
    // end.
    list[static_cast<size_t>(listedAt_)] = last;
    last->listedAt_ = listedAt_;
    list.pop_back();
    listedAt_ = -1;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = Parent();
    // Normalizing keeps rounding errors from building up over repeated turns.
    SetLocalRotation(p ? (p->Rotation().Inverse() * world).Normalized() : world.Normalized());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    if (!parent_) return localPosition_ + localRotation_ * Scale(localScale_, local);
    const Placement& w = WorldPlacement();
    return w.position + w.rotation * Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the placement in reverse order: position, then rotation, then scale.
    Vector3 v = Rotation().Inverse() * (world - Position());
    Vector3 s = LossyScale();
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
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
        // Multiplying on the right turns about the object's own axis, on the left about the
        // world's.
        SetLocalRotation((localRotation_ * q).Normalized());
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Translate(Vector3 delta, Space space) {
    // The delta is rotated but not scaled, so its length is in world units in both spaces.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

}  // namespace plimble
