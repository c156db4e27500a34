#pragma once
// Carries its own object along a MovementPath from point to point. Before its first frame it
// stands on the path's first point; on completing the path's cycles it turns half a turn and
// rests on point 0. StartAgain restarts a resting follower from the point and direction the
// path had before the first frame, so successive journeys alternate its facing.

#include <string>

#include "motion/MovementPath.h"
#include "motion/MovementType.h"
#include "motion/PathPointSequence.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class FollowPath : public Component {
public:
    static void Describe(ComponentType::Builder<FollowPath>& type);

    MovementType Type = MovementType::MoveTowards;
    Ref<MovementPath> myPath;      // the path to follow
    // MoveTowards: world units per second. LerpTowards: per second of easing; each frame covers
    // speed x frame time (at most all) of the remaining way.
    float speed = 1;
    float maxDistanceToGoal = 0.1f;  // world units: nearer than this a point counts as reached
    bool flip = false;             // half a turn on reaching point flipNodeNo
    int flipNodeNo = 0;            // that point, by its index among its parent's children
    bool isMoving = true;

    // Restarts a resting follower; ignored while it travels.
    void StartAgain();
    // Why a walk could not begin (no path, a path without points, a start off the path), or "".
    [[nodiscard]] std::string Problem() const;

    static constexpr const char* kNoPathMessage = "Movement Path cannot be null, I must have a path to follow.";
    static constexpr const char* kNoPointsMessage = "A path must have points in it to follow";

protected:
    void OnStart() override;
    void Step() override;

private:
    // A new walk of the path, placed on its first point; false (and logged) when it has none.
    bool BeginWalk();
    void Approach(Vector3 point);

    PathPointSequence pointInPath;
    int movementDirection = 1;  // the path's, as it was before the first frame
    int movingTo = 0;           // the path's, as it was before the first frame
};

}  // namespace plimble
