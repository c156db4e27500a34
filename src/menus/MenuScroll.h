#pragma once
// Moves a menu's row of tiles left or right on each swipe, farther and faster for a longer
// swipe, easing toward the target; at either end of the row it overshoots its limit by half
// a unit and springs back. While the row moves or bounces, the process-wide
// `enableButtonTouch` is false so that in-scene buttons and the ad tile ignore taps; it is
// made true again whenever the scroller stops running (its menu scene is left, or it is
// switched off), so no later scene keeps its buttons blocked.
//
// The limits are the row's x at its two ends. A scene may set them, or set `fitLimitsToRow`
// to have them taken from the row's own width before the first frame: the start limit puts
// the row's left edge `rowMargin` inside the view's left edge (the row is placed there), the
// end limit its right edge `rowMargin` inside the view's right edge, so that the first and
// the last tile are reached on every screen shape.

#include "motion/Swipe.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class MenuScroll : public Component {
public:
    static void Describe(ComponentType::Builder<MenuScroll>& type);

    // Taps on in-scene buttons and the ad tile are allowed.
    static bool enableButtonTouch;

    Ref<Swipe> swipe;             // the menu scene's swipe detector
    Ref<SceneObject> menu;        // the row of tiles; only its world position is changed
    float distance = 2;           // world units along x, the base travel per swipe
    float speed = 4;              // per second, the base easing rate
    int moveDirection = -1;       // -1: toward smaller x (after a swipe left); +1: toward larger x
    float sceneLimitStart = 0.05f;  // the largest x the row may reach (its starting end)
    float sceneLimitEnd = 0;        // the smallest x the row may reach (its far end)
    bool isMoving = false;          // a move toward the current target is under way
    bool fitLimitsToRow = false;    // take both limits from the row's width at the start
    float rowMargin = 0.3f;         // world units between the row's ends and the view's edges when fitted

    // A new target from the current swipe; cuts off a bounce under way.
    void CalculatePosition();
    // One easing step toward the target, or the arrival.
    void Move();
    // Sets both limits from the row's drawn width and the main camera's view, and puts the
    // row at its start; a row narrower than the view gets one limit for both ends.
    void FitLimitsToRow();

protected:
    void OnStart() override;
    void Step() override;
    void OnDisable() override { enableButtonTouch = true; }
    void OnDestroy() override { enableButtonTouch = true; }

private:
    Routine MoveElasticStart();
    Routine MoveElasticEnd();
    Routine Bounce(float overshootX, float limitX);
    // position + (target - position) * f, f = tempSpeed * frame time clamped to [0, 1].
    void EaseTowards(Vector3 target);

    Vector3 tempPosition;  // the current target of the row
    float tempDistance = 0;
    float tempSpeed = 0;
};

}  // namespace plimble
