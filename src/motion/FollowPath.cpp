/*
 * Walks an object along a path by pulling waypoints one at a time from a PathPointSequence.
 * BeginWalk opens a sequence and puts the object on its first point; Step approaches the current
 * point and advances the sequence once it is near enough. The walk's progress is kept in the
 * MovementPath, so OnStart saves its starting direction and index, and StartAgain must write them
 * back before it opens a new sequence.
 */
#include "motion/FollowPath.h"

#include "motion/HalfTurn.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void FollowPath::Describe(ComponentType::Builder<FollowPath>& type) {
    type.Field("Type", &FollowPath::Type)
        .Field("myPath", &FollowPath::myPath)
        .Field("speed", &FollowPath::speed)
        .Field("maxDistanceToGoal", &FollowPath::maxDistanceToGoal)
        .Field("flip", &FollowPath::flip)
        .Field("flipNodeNo", &FollowPath::flipNodeNo)
        .Field("isMoving", &FollowPath::isMoving)
        .Operation("StartAgain", &FollowPath::StartAgain)
        .Check([](const FollowPath& f) { return f.Problem(); });
}

std::string FollowPath::Problem() const {
    if (!myPath) return kNoPathMessage;
    const size_t points = myPath->PointCount();
    if (points == 0) return std::string(kNoPointsMessage) + " (myPath \"" + myPath->Object().Path() + "\" has none)";
    if (myPath->movementDirection != 1 && myPath->movementDirection != -1)
        return "myPath \"" + myPath->Object().Path() + "\" has movementDirection " +
               std::to_string(myPath->movementDirection) + "; a walk goes by 1 or -1";
    if (myPath->movingTo < 0 || static_cast<size_t>(myPath->movingTo) >= points)
        return "myPath \"" + myPath->Object().Path() + "\" starts at point " + std::to_string(myPath->movingTo) +
               ", which is not on the path of " + std::to_string(points) + " points";
    return "";
}

void FollowPath::OnStart() {
    if (!myPath) {
        LogError(kNoPathMessage, &Object());
        return;
    }
    movementDirection = myPath->movementDirection;
    movingTo = myPath->movingTo;
    BeginWalk();
}

void FollowPath::StartAgain() {
    if (isMoving) return;
    if (!myPath) {
        LogError(kNoPathMessage, &Object());
        return;
    }
    myPath->movementDirection = movementDirection;
    myPath->movingTo = movingTo;
    if (!BeginWalk()) return;
    // The path ends a walk when this counter equals cycleCount + 1. A count left at 3 by a
    // cycleCount of 2 would go on to 4, and the new walk would miss its end.
    myPath->cycleCounter = 0;
    isMoving = true;
}

bool FollowPath::BeginWalk() {
    pointInPath = myPath->GetNextPathPoint();
    if (!pointInPath.MoveNext()) {
        LogError(kNoPointsMessage, &Object());
        return false;
    }
    if (Ref<SceneObject> point = pointInPath.Current()) GetTransform().SetPosition(point->GetTransform().Position());
    return true;
}

void FollowPath::Step() {
    Ref<SceneObject> point = pointInPath.Current();
    if (!isMoving || !point) return;
    Transform& t = GetTransform();
    Vector3 target = point->GetTransform().Position();
    Approach(target);
    // Squared lengths spare a square root. The test is strict, so a maxDistanceToGoal of 0 is not
    // met even on the point itself.
    if ((t.Position() - target).SqrMagnitude() < maxDistanceToGoal * maxDistanceToGoal) {
        if (flip && point->SiblingIndex() == flipNodeNo) HalfTurn(t);
        pointInPath.MoveNext();
    }
    // The path raises this flag inside MoveNext, so the turn comes in the frame of arrival. Left
    // set, it would stop the next walk in its first Step.
    if (myPath && myPath->isCycleComplete) {
        HalfTurn(t);
        isMoving = false;
        myPath->isCycleComplete = false;
    }
}

void FollowPath::Approach(Vector3 point) {
    Transform& t = GetTransform();
    // At speed 3 and a frame of 0.02 s the step is 0.06: six percent of the remaining way when
    // easing, 0.06 units otherwise.
    float step = speed * GetWorld().DeltaTime();
    if (Type == MovementType::LerpTowards) {
        t.SetPosition(Lerp(t.Position(), point, step));
    } else {
        t.SetPosition(MoveTowards(t.Position(), point, step));
    }
}

}  // namespace plimble
