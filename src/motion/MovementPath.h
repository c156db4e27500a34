#pragma once
// A chain of waypoints and the rule for which comes next. The walk's state (direction, the
// point being travelled to, cycles begun) lives in the path itself, so one path serves one
// follower at a time. A cycle is counted each time the walk sets off from point 0; after
// `cycleCount` cycles the walk ends at point 0 and raises `isCycleComplete`.

#include <vector>

#include "motion/PathPointSequence.h"
#include "motion/PathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class MovementPath : public Component {
public:
    static void Describe(ComponentType::Builder<MovementPath>& type);

    PathTypes pathType = PathTypes::linear;
    int movementDirection = 1;                // +1 walks the points by rising index, -1 by falling index
    int movingTo = 0;                         // index of the point being travelled to
    std::vector<Ref<SceneObject>> pathSequence;  // the waypoints; the object's children when left empty
    int cycleCount = 0;                       // cycles before the walk ends; 0 or less walks forever
    bool isCycleComplete = false;             // the last cycle is done; cleared by the follower
    int cycleCounter = 0;                     // cycles begun so far

    // A new walk from the current state: the first advance yields the point at `movingTo`,
    // each later one moves on by the path's rule.
    [[nodiscard]] PathPointSequence GetNextPathPoint();
    // The points a walk will have: pathSequence's, or before creation fills it, the children's.
    [[nodiscard]] size_t PointCount() const;

protected:
    void OnCreate() override;

private:
    static PathPointSequence Walk(Ref<MovementPath> path);
    // Moves `movingTo` on by one point; false when that completes the last cycle.
    bool AdvanceToNextPoint();
    void StepMovingTo();
    void CountCycle();
    [[nodiscard]] bool HasPoint(int index) const;
};

}  // namespace plimble
