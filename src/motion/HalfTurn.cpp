#include "motion/HalfTurn.h"

#include "platform/core/Transform.h"

namespace plimble {

namespace {
constexpr float kHalfTurnDegrees = 180.0f;
}  // namespace

void HalfTurn(Transform& transform) { transform.RotateAround(transform.Position(), transform.Up(), kHalfTurnDegrees); }

}  // namespace plimble
