/*
 * Step turns a swipe into a target through CalculatePosition, then eases the row toward it through
 * Move, watching the limit on the side it travels to. Reaching that limit ends the move and hands
 * the row to a Bounce routine, so isMoving is false while the routine drives the row. Move and
 * Bounce share EaseTowards and the tempSpeed of the last swipe. Each sets enableButtonTouch again
 * when it finishes.
 */
#include "menus/MenuScroll.h"

#include <optional>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr float kLongSwipe = 170;    // pixels
constexpr float kMediumSwipe = 130;  // pixels
constexpr float kOvershoot = 0.5f;   // world units past a limit at the height of a bounce
constexpr float kBounceStep = 0.1f;  // ten of them (in float, just over 1) make a phase
constexpr float kOutWait = 0.01f;    // seconds between the steps out
constexpr float kBackWait = 0.005f;  // seconds between the steps back

// The point at x level with the row, read when asked: the row may have moved meanwhile.
Vector3 LevelWithRow(const Ref<SceneObject>& row, float x) {
    const Vector3 at = row ? row->GetTransform().Position() : Vector3{};
    return {x, at.y, at.z};
}

// The box around all the row's sprites and colliders, or nothing when it has neither. It starts
// from the first box found, since starting from a zero box would stretch the result to the world's
// origin.
std::optional<Bounds> RowBounds(const SceneObject& row) {
    std::optional<Bounds> bounds;
    auto take = [&bounds](const Bounds& b) {
        if (!bounds) {
            bounds = b;
            return;
        }
        bounds->Encapsulate(b.min);
        bounds->Encapsulate(b.max);
    };
    for (const SpriteRenderer* r : row.GetComponentsInChildren<SpriteRenderer>())
        if (r->sprite) take(r->WorldBounds());
    for (const Collider2D* c : row.GetComponentsInChildren<Collider2D>()) take(c->WorldBounds());
    return bounds;
}
}  // namespace

bool MenuScroll::enableButtonTouch = true;

void MenuScroll::Describe(ComponentType::Builder<MenuScroll>& type) {
    type.Field("swipe", &MenuScroll::swipe, kRequired)
        .Field("menu", &MenuScroll::menu, kRequired)
        .Field("distance", &MenuScroll::distance)
        .Field("speed", &MenuScroll::speed)
        .Field("moveDirection", &MenuScroll::moveDirection)
        .Field("sceneLimitStart", &MenuScroll::sceneLimitStart)
        .Field("sceneLimitEnd", &MenuScroll::sceneLimitEnd)
        .Field("isMoving", &MenuScroll::isMoving)
        .Field("fitLimitsToRow", &MenuScroll::fitLimitsToRow)
        .Field("rowMargin", &MenuScroll::rowMargin)
        .Property("tempPosition", [](const MenuScroll& m) { return FieldCodec<Vector3>::Write(m.tempPosition); })
        .Property("tempDistance", [](const MenuScroll& m) { return m.tempDistance; })
        .Property("tempSpeed", [](const MenuScroll& m) { return m.tempSpeed; })
        .Operation("CalculatePosition", &MenuScroll::CalculatePosition)
        .Operation("Move", &MenuScroll::Move)
        .Operation("FitLimitsToRow", &MenuScroll::FitLimitsToRow);
}

void MenuScroll::OnStart() {
    if (fitLimitsToRow) FitLimitsToRow();
}

void MenuScroll::Step() {
    if (swipe && swipe->enableSwipe) {
        if (swipe->SwipeLeft()) {
            moveDirection = -1;
            CalculatePosition();
        } else if (swipe->SwipeRight()) {
            moveDirection = 1;
            CalculatePosition();
        }
    }
    if (!isMoving || !menu) return;
    enableButtonTouch = false;
    // Read before this frame's step, so the row can pass a limit by part of a step and the bounce
    // begins on the next frame. A swipe toward an end where the row already stands goes straight
    // to the bounce.
    const float x = menu->GetTransform().Position().x;
    if (moveDirection == 1) {
        if (x < sceneLimitStart) {
            Move();
        } else {
            isMoving = false;
            StartRoutine("MoveElasticStart", MoveElasticStart());
        }
    }
    if (moveDirection == -1) {
        if (x > sceneLimitEnd) {
            Move();
        } else {
            isMoving = false;
            StartRoutine("MoveElasticEnd", MoveElasticEnd());
        }
    }
}

void MenuScroll::CalculatePosition() {
    // A bounce left running would pull the row toward its own target while Move eases it toward
    // the new one.
    StopAllRoutines();
    const float magnitude = swipe ? swipe->magnitude : 0;
    // With the default distance 2 and speed 4, a swipe of 150 travels 2.6 units at rate 4.8, and
    // one of 180 travels 3.5 units at rate 6. The comparisons are strict, so exactly 170 still
    // counts as medium.
    if (magnitude > kLongSwipe) {
        tempDistance = distance * 1.75f;
        tempSpeed = speed * 1.5f;
    } else if (magnitude > kMediumSwipe) {
        tempDistance = distance * 1.3f;
        tempSpeed = speed * 1.2f;
    } else {
        tempDistance = distance;
        tempSpeed = speed;
    }
    if (!menu) return;
    const Vector3 position = menu->GetTransform().Position();
    // Measured from where the row is now, so a swipe during a move replaces the travel still left
    // instead of adding to it. The target may lie past a limit; Step stops the row there.
    tempPosition = {position.x + tempDistance * static_cast<float>(moveDirection), position.y, position.z};
    isMoving = true;
}

void MenuScroll::Move() {
    if (!menu) return;
    // Each step covers a share of the distance left, so the row slows as it nears the target, and
    // buttons stay off until SamePoint accepts the position.
    if (SamePoint(menu->GetTransform().Position(), tempPosition)) {
        isMoving = false;
        enableButtonTouch = true;
        return;
    }
    EaseTowards(tempPosition);
}

void MenuScroll::EaseTowards(Vector3 target) {
    Transform& row = menu->GetTransform();
    // Callers check menu first. At rate 4 and a frame of 0.02 seconds the share is 0.08, so with 2
    // units left the row moves 0.16.
    row.SetPosition(Lerp(row.Position(), target, tempSpeed * GetWorld().DeltaTime()));
}

// Each overshoot points away from the row's range: the start limit is the largest x, so it adds
// (0.05 becomes 0.55 by default), while the end limit is the smallest, so it subtracts (0 becomes
// -0.5).
Routine MenuScroll::MoveElasticStart() { return Bounce(sceneLimitStart + kOvershoot, sceneLimitStart); }

Routine MenuScroll::MoveElasticEnd() { return Bounce(sceneLimitEnd - kOvershoot, sceneLimitEnd); }

// Two phases, out past the limit and back to it, each of ten easing steps. A phase ends by its
// step count and not on arrival, so where the row comes to rest depends on tempSpeed and the frame
// time.
Routine MenuScroll::Bounce(float overshootX, float limitX) {
    enableButtonTouch = false;
    Vector3 target = LevelWithRow(menu, overshootX);
    float counter = 0;
    co_await Wait(kOutWait);
    // Tested again after each wait, as the row may be destroyed meanwhile; both loops then end and
    // the buttons are still allowed again at the bottom.
    while (menu) {
        EaseTowards(target);
        counter += kBounceStep;
        if (counter > 1) break;
        co_await Wait(kOutWait);
    }

    target = LevelWithRow(menu, limitX);
    counter = 0;
    co_await Wait(kBackWait);
    while (menu) {
        EaseTowards(target);
        counter += kBounceStep;
        if (counter > 1) break;
        co_await Wait(kBackWait);
    }

    enableButtonTouch = true;
}

void MenuScroll::FitLimitsToRow() {
    Camera* camera = Camera::Main(GetWorld());
    if (!menu || !camera) return;
    const std::optional<Bounds> row = RowBounds(*menu);
    // With nothing to measure, the limits set by the scene stay as they are.
    if (!row) return;
    Transform& transform = menu->GetTransform();
    const Vector3 position = transform.Position();
    const float viewLeft = camera->GetTransform().Position().x - camera->HalfExtents().x + rowMargin;
    const float viewRight = camera->GetTransform().Position().x + camera->HalfExtents().x - rowMargin;
    // The row's ends measured from its own x, so the limits are positions of the row itself.
    const float leftOffset = row->min.x - position.x;
    const float rightOffset = row->max.x - position.x;
    // Example: a camera at 0 with half width 5 and margin 0.3 sees -4.7 to 4.7. A row at 0
    // reaching from -1 to 15 gets the start limit -3.7 and the end limit -10.3. If it reached only
    // to 3, the end would come out at 1.7, beyond the start, and the minimum makes it -3.7 too.
    sceneLimitStart = viewLeft - leftOffset;
    sceneLimitEnd = std::min(sceneLimitStart, viewRight - rightOffset);
    transform.SetPosition({sceneLimitStart, position.y, position.z});
}

}  // namespace plimble
