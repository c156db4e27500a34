#include "games/Drag.h"

#include <cmath>

#include "games/SceneManagerPuzzle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
// Within 0.00001 of home, squared, in single precision.
constexpr float kArrivedSquared = 9.9999994e-11f;
}  // namespace

void Drag::Describe(ComponentType::Builder<Drag>& type) {
    type.Field("isDropped", &Drag::isDropped)
        .Field("isDragged", &Drag::isDragged)
        .Field("defaultPosition", &Drag::defaultPosition)
        .Field("speed", &Drag::speed)
        .Property("isMoving", [](const Drag& d) { return Json(d.isMoving); })
        .Check([](const Drag& d) {
            if (!d.Object().GetComponent<SpriteRenderer>()) return "a sticker needs a SpriteRenderer on its object";
            if (!d.Object().GetComponent<Collider2D>()) return "a sticker needs a 2D collider on its object to be grabbed";
            return "";
        });
}

void Drag::OnCreate() {
    const Input& screen = GetWorld().GetInput();
    clampWidth = static_cast<float>(screen.ScreenWidth() / 100 * 5);
    clampHeight = static_cast<float>(screen.ScreenHeight() / 100 * 5);
    SetDefaultPosition();
    // The sizes are taken here rather than before the first frame: a finger already down as
    // the scene appears presses the sticker before that, and would leave its held size as
    // its resting one.
    sortingOrder = 1;
    defaultSize = GetTransform().LocalScale();
    dragSize = SetDragSize();
}

void Drag::SetDefaultPosition() {
    const int width = GetWorld().GetInput().ScreenWidth();
    const auto margin = static_cast<float>(width / 100 * 7);
    const Vector3 p = GetTransform().Position();
    defaultPosition = p;
    if (Camera* camera = Camera::Main(GetWorld())) {
        // The world x is compared with pixel columns as it stands: a scene's stickers, a few
        // world units left of the centre, all take the column at the margin.
        const float column = p.x < margin ? margin : p.x > static_cast<float>(width) - margin ? static_cast<float>(width) - margin : p.x;
        defaultPosition.x = camera->ScreenToWorldPoint({column, p.y, p.z}).x;
    }
    GetTransform().SetPosition(defaultPosition);
}

void Drag::OnDisable() {
    // Put away under a finger (the puzzle hides its stickers at its start and on a replay),
    // the sticker hears no lift: it is let go here, or it would come back held, large, and
    // with its collider off after a drag, never to be grabbed again.
    if (!isDragged) return;
    isDragged = false;
    LetGo();
}

Vector3 Drag::SetDragSize() const {
    const float s = GetTransform().LocalScale().x;
    const float v = s < 1 ? 1 : s + 0.2f * s;
    return {v, v, 1};
}

void Drag::Step() {
    if (isDropped) {
        isMoving = false;
        return;
    }
    if (!isMoving) return;
    Transform& transform = GetTransform();
    // Not limited to 1: a long frame carries the sticker past home, and it settles after.
    const Vector3 position = transform.Position() + (defaultPosition - transform.Position()) * (speed * GetWorld().DeltaTime());
    transform.SetPosition(position);
    const Vector3 left = position - defaultPosition;
    if (left.x * left.x + left.y * left.y + left.z * left.z < kArrivedSquared) isMoving = false;
}

void Drag::OnPress(const PointerEvent&) {
    const Input& input = GetWorld().GetInput();
    if (input.TouchCount() == 0 || input.GetTouch(0).phase != TouchPhase::Began) return;
    if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->PlayStickerSelectSound();
    if (auto* drawing = Object().GetComponent<SpriteRenderer>()) drawing->sortingOrder = sortingOrder + 1;
    GetTransform().SetLocalScale(dragSize);
    isDragged = true;
}

void Drag::OnDragStart(const PointerEvent&) {
    if (isDropped) return;
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return;
    const Vector3 position = GetTransform().Position();
    zDistanceToCamera = std::fabs(position.z - camera->GetTransform().Position().z);
    // Clamped as the drag's pointer is: an offset from a pointer far off the screen would
    // carry the sticker off it.
    const Vector2 pointer = ClampToWindow(PrimaryPointer());
    offsetToMouse = position - camera->ScreenToWorldPoint({pointer.x, pointer.y, zDistanceToCamera});
    if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->DestroyHintPrefab();
}

void Drag::OnDrag(const PointerEvent& event) {
    if (isDropped) return;
    isDragged = true;
    if (GetWorld().GetInput().TouchCount() > 1) return;
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return;
    const Vector2 q = ClampToWindow(event.position);
    GetTransform().SetPosition(camera->ScreenToWorldPoint({q.x, q.y, zDistanceToCamera}) + offsetToMouse);
    SetColliderEnabled(false);
}

Vector2 Drag::ClampToWindow(Vector2 p) const {
    const Input& screen = GetWorld().GetInput();
    const auto width = static_cast<float>(screen.ScreenWidth());
    const auto height = static_cast<float>(screen.ScreenHeight());
    const float x = p.x < clampWidth ? clampWidth : p.x > width - clampWidth ? width - clampWidth : p.x;
    const float bottom = 2 * clampHeight;
    const float top = height - 1.2f * clampHeight;
    const float y = p.y < bottom ? bottom : p.y > top ? top : p.y;
    return {x, y};
}

void Drag::OnRelease(const PointerEvent&) {
    isDragged = false;
    if (isDropped) return;
    if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->PlayDropWrongSound();
    LetGo();
}

void Drag::OnDragEnd(const PointerEvent&) {
    isDragged = false;
    if (isDropped) return;
    LetGo();
}

void Drag::LetGo() {
    isMoving = true;
    offsetToMouse = {};
    if (auto* drawing = Object().GetComponent<SpriteRenderer>()) drawing->sortingOrder = sortingOrder;
    GetTransform().SetLocalScale(defaultSize);
    SetColliderEnabled(true);
}

void Drag::SetColliderEnabled(bool enabled) {
    if (auto* collider = Object().GetComponent<Collider2D>()) collider->SetEnabled(enabled);
}

Vector2 Drag::PrimaryPointer() const {
    const Input& input = GetWorld().GetInput();
    return input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
}

}  // namespace plimble
