#pragma once
// Carries its own object in a straight line at a constant speed from where it stands to a
// target, once or back and forth. A creator may set `newPosition` and `speed` right after
// making the object: they are read before its first frame. Points coincide by SamePoint.
//
// Looping movers share one class-wide arrival counter that outlives scene changes: a mover
// standing at home heads out again only once some looping mover has reached a target since
// the last StartAgain of any mover. It keeps a freshly started mover, which stands at home,
// from turning about and spending a loop in its first frame.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class MoveObject : public Component {
public:
    static void Describe(ComponentType::Builder<MoveObject>& type);

    Vector3 newPosition;              // the target; in relative mode the absolute target from the first frame on
    float speed = 0;                  // world units per second
    bool isRelativeMovement = false;  // the target is an offset from the starting position
    float distanceX = 0;              // world units, the target's x offset in relative mode
    float distanceY = 0;              // world units, the target's y offset in relative mode
    bool loop = false;                // shuttle between home and target instead of stopping there
    int loopCount = 0;                // returns home still allowed; 0 in the scene means endless
    bool reverse = false;             // in loop mode, a half turn at each end
    bool isMoving = false;            // master switch, cleared by the mover when it finishes

    // A new journey from where the object stands to `newPosition`, taken as absolute.
    void StartAgain();

protected:
    void OnStart() override;
    void Step() override;

private:
    // At either end of a loop: turn about if asked and head for the other end.
    void LoopObject();
    void StepTowards(Vector3 point);

    Vector3 currentPosition;   // home: where the current journey began
    Vector3 tempLoopPosition;  // the end of the current leg: the target or, on the way back, home
    int tempLoopCount = 0;     // the configured loopCount, to restore it; 0 = endless
    static int counter;        // arrivals at a target by any looping mover; only non-zero matters
};

}  // namespace plimble
