/*
 * Turns a transform by 180 degrees through RotateAround, with the short form supplying the
 * object's own position and up axis.
 */
#include "motion/HalfTurn.h"

#include "platform/core/Transform.h"

namespace plimble {

namespace {
constexpr float kHalfTurnDegrees = 180.0f;
}  // namespace

void HalfTurn(Transform& transform) { HalfTurn(transform, transform.Position(), transform.Up()); }

void HalfTurn(Transform& transform, Vector3 pivot, Vector3 axis) { transform.RotateAround(pivot, axis, kHalfTurnDegrees); }

}  // namespace plimble
