/*
 * Moves an object to a target and, in loop mode, back and forth, one leg at a time. Step heads for
 * tempLoopPosition, the end of the current leg, and LoopObject swaps that end when the object
 * stands at home or at the target. The swap is tested before the move, so an arrival is acted on
 * in the following frame. OnStart keeps the configured loop count because loopCount itself is used
 * up on the way.
 */
#include "motion/MoveObject.h"

#include "motion/HalfTurn.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

int MoveObject::counter = 0;

void MoveObject::Describe(ComponentType::Builder<MoveObject>& type) {
    type.Field("newPosition", &MoveObject::newPosition)
        .Field("speed", &MoveObject::speed)
        .Field("isRelativeMovement", &MoveObject::isRelativeMovement)
        .Field("distanceX", &MoveObject::distanceX)
        .Field("distanceY", &MoveObject::distanceY)
        .Field("loop", &MoveObject::loop)
        .Field("loopCount", &MoveObject::loopCount)
        .Field("reverse", &MoveObject::reverse)
        .Field("isMoving", &MoveObject::isMoving)
        .Operation("StartAgain", &MoveObject::StartAgain);
}

void MoveObject::StartAgain() {
    currentPosition = GetTransform().Position();
    tempLoopPosition = newPosition;
    loopCount = tempLoopCount;
    counter = 0;
    isMoving = true;
}

void MoveObject::OnStart() {
    currentPosition = GetTransform().Position();
    if (isRelativeMovement)
        newPosition = {currentPosition.x + distanceX, currentPosition.y + distanceY, currentPosition.z};
    // Needed outside loop mode too, since the single leg also heads for tempLoopPosition.
    tempLoopPosition = newPosition;
    tempLoopCount = loopCount;
}

void MoveObject::Step() {
    if (!isMoving) return;
    if (!loop) {
        StepTowards(tempLoopPosition);
        if (SamePoint(GetTransform().Position(), tempLoopPosition)) isMoving = false;
        return;
    }
    bool isEndless = tempLoopCount == 0;
    // With a loopCount of 2 the first return home leaves 1 and the second 0. The frame that spends
    // the last loop still takes one step towards the target; the next frame clears isMoving.
    bool hasLoopsLeft = tempLoopCount >= 1 && loopCount >= 1;
    if (isEndless || hasLoopsLeft) {
        LoopObject();
        StepTowards(tempLoopPosition);
    } else if (tempLoopCount >= 1 && loopCount == 0) {
        isMoving = false;
    }
    // A negative count, configured or left, moves nothing and leaves isMoving as it is.
}

void MoveObject::LoopObject() {
    Transform& t = GetTransform();
    Vector3 position = t.Position();
    if (SamePoint(position, newPosition)) {
        if (reverse) HalfTurn(t);
        tempLoopPosition = currentPosition;
        ++counter;
    } else if (SamePoint(position, currentPosition) && counter != 0) {
        if (reverse) HalfTurn(t);
        tempLoopPosition = newPosition;
        if (loop && tempLoopCount >= 1) --loopCount;
    }
}

void MoveObject::StepTowards(Vector3 point) {
    Transform& t = GetTransform();
    t.SetPosition(MoveTowards(t.Position(), point, speed * GetWorld().DeltaTime()));
}

}  // namespace plimble
