/*
 * Supplies a path's waypoints through a coroutine and decides which comes next. Walk yields the
 * point at movingTo and suspends; when resumed, it lets AdvanceToNextPoint change movingTo,
 * turning back at the ends or wrapping round by pathType. That state stays in the component's
 * fields, not in the coroutine, so a change to them from outside alters a walk in progress.
 */
#include "motion/MovementPath.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr int kForward = 1;
constexpr int kBackward = -1;
}  // namespace

void MovementPath::Describe(ComponentType::Builder<MovementPath>& type) {
    type.Field("pathType", &MovementPath::pathType)
        .Field("movementDirection", &MovementPath::movementDirection)
        .Field("movingTo", &MovementPath::movingTo)
        .Field("pathSequence", &MovementPath::pathSequence)
        .Field("cycleCount", &MovementPath::cycleCount)
        .Field("isCycleComplete", &MovementPath::isCycleComplete)
        .Field("cycleCounter", &MovementPath::cycleCounter);
}

void MovementPath::OnCreate() {
    if (!pathSequence.empty()) return;
    SceneObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) pathSequence.emplace_back(self.Child(i));
}

size_t MovementPath::PointCount() const {
    return pathSequence.empty() ? Object().ChildCount() : pathSequence.size();
}

PathPointSequence MovementPath::GetNextPathPoint() { return Walk(Ref<MovementPath>(this)); }

// Static, with the Ref taken by value: the Ref lives in the coroutine's frame, so a resumed walk
// can tell that the path has gone, which a bare this could not.
PathPointSequence MovementPath::Walk(Ref<MovementPath> path) {
    if (!path || path->pathSequence.empty()) co_return;
    while (path->HasPoint(path->movingTo)) {
        co_yield path->pathSequence[static_cast<size_t>(path->movingTo)];
        // The follower may ask for the next point after the path has gone.
        if (!path || !path->AdvanceToNextPoint()) co_return;
    }
    LogError("MovementPath on " + path->Object().Path() + ": point " + std::to_string(path->movingTo) +
                 " is not on the path, which has " + std::to_string(path->pathSequence.size()) +
                 " points; set movingTo and movementDirection so that the walk stays on it",
             &path->Object());
}

bool MovementPath::AdvanceToNextPoint() {
    int count = static_cast<int>(pathSequence.size());
    // A lone point is yielded again and again without counting cycles, so cycleCount does not end
    // such a walk.
    if (count == 1) return true;
    // With three points and a cycleCount of 1 the walk goes 0, 1, 2, 1, 0. Leaving 0 first makes
    // the counter 1; leaving it again makes it 2, which ends the walk before point 1 is yielded.
    if (pathType == PathTypes::linear) {
        if (movingTo <= 0) {
            movementDirection = kForward;
            CountCycle();
        } else if (movingTo >= count - 1) {
            movementDirection = kBackward;
        }
        StepMovingTo();
    } else {
        // Setting off from point 0 shows as index 1 when going forward and as -1 when going
        // backward, where it wraps to the last point.
        StepMovingTo();
        if (movingTo >= count) {
            movingTo = 0;
        } else if (movementDirection == kForward && movingTo == 1) {
            CountCycle();
        } else if (movementDirection == kBackward && movingTo < 0) {
            movingTo = count - 1;
            CountCycle();
        }
    }
    // Both counts may come from a file: compared wide, so that no value can overflow.
    if (cycleCount >= 1 && static_cast<long long>(cycleCounter) == static_cast<long long>(cycleCount) + 1) {
        isCycleComplete = true;
        return false;
    }
    return true;
}

void MovementPath::StepMovingTo() {
    // A direction other than 1 or -1 can only come from a file; it leaves the path, not int's range.
    long long next = static_cast<long long>(movingTo) + movementDirection;
    movingTo = static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void MovementPath::CountCycle() {
    if (cycleCounter < std::numeric_limits<int>::max()) ++cycleCounter;
}

bool MovementPath::HasPoint(int index) const { return index >= 0 && index < static_cast<int>(pathSequence.size()); }

}  // namespace plimble
