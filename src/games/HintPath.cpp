/*
 * Point stores the wanted stroke in local units, and LateStep then maps the hand's animated
 * position onto it each frame. Each position is split into a part along the authored stroke, which
 * is scaled to the new length, and a part to its side, which is kept. Until Point has been given a
 * usable stroke, the hint plays as authored.
 */
#include "games/HintPath.h"

#include <cmath>

#include "platform/content/FieldRegistration.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace plimble {

namespace {
constexpr float kDegrees = 57.29578f;

Vector3 Across(Vector3 along) { return {-along.y, along.x, 0}; }
float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Flat(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

void HintPath::Describe(ComponentType::Builder<HintPath>& type) {
    type.Field("hand", &HintPath::hand, kRequired)
        .Field("trail", &HintPath::trail)
        .Field("strokeFrom", &HintPath::strokeFrom)
        .Field("strokeTo", &HintPath::strokeTo)
        .Field("fingertip", &HintPath::fingertip);
}

void HintPath::Point(Vector3 worldFrom, Vector3 worldTo) {
    const Vector3 lift{0, fingertip, 0};
    // The caller gives fingertip points but the stroke is the hand centre's, so a local y of 1
    // becomes 0.44 with the default fingertip of 0.56.
    from = GetTransform().InverseTransformPoint(worldFrom) - lift;
    to = GetTransform().InverseTransformPoint(worldTo) - lift;
    // LateStep divides by both lengths, so a stroke with no length in x and y leaves the hint
    // unbent.
    pointed = Length(to - from) > 0 && Length(strokeTo - strokeFrom) > 0;
}

void HintPath::LateStep() {
    if (!pointed || !hand) return;
    const Vector3 stroke = strokeTo - strokeFrom, real = to - from;
    const float length = Length(stroke), realLength = Length(real);
    const Vector3 along = stroke * (1 / length), realAlong = real * (1 / realLength);
    // So far along the stroke and so far to its side, on the real one.
    const auto carry = [&](Vector3 local) {
        const Vector3 p = local - strokeFrom;
        // With an authored length of 4 and a real one of 8, a point 1 along and 0.5 aside lands 2
        // along and still 0.5 aside.
        return from + realAlong * (Flat(p, along) / length * realLength) + Across(realAlong) * Flat(p, Across(along));
    };
    Transform& h = hand->GetTransform();
    const Vector3 placed = carry(h.LocalPosition());
    h.SetLocalPosition({placed.x, placed.y, h.LocalPosition().z});
    if (!trail) return;
    Transform& t = trail->GetTransform();
    if (!trailKept) {
        // Kept once, because the position is overwritten below; carrying the moved trail again
        // each frame would make it drift.
        trailAt = t.LocalPosition();
        trailKept = true;
    }
    const Vector3 laid = carry(trailAt);
    t.SetLocalPosition({laid.x, laid.y, trailAt.z});
    const float turn = (std::atan2(real.y, real.x) - std::atan2(stroke.y, stroke.x)) * kDegrees;
    t.SetLocalRotation(Quaternion::Euler(0, 0, turn));
    // Only the length is stretched, so the trail keeps its thickness.
    t.SetLocalScale({realLength / length, 1, 1});
}

}  // namespace plimble
