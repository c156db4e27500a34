/*
 * Finds the pixel rectangle of an object. ScreenRectOf takes a world box from the first enabled
 * collider or, failing that, sprite, and projects it through the main camera; a UI rectangle is
 * used as it is. WhyNoScreenRect repeats the enabled tests to tell a missing camera from a missing
 * shape.
 */
#include "platform/inspect/ScreenRect.h"

#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"
#include "platform/ui/UIRect.h"

namespace plimble {

namespace {

// The pixel rectangle around a world box as the camera shows it (its xy face at its near z).
Rect ScreenRectOfBox(const Camera& camera, const Bounds& box) {
    Vector3 first = camera.WorldToScreenPoint(box.min);
    // Starts at a projected corner, so that the screen origin is not drawn into the rectangle.
    Bounds screen{first, first};
    screen.Encapsulate(camera.WorldToScreenPoint({box.max.x, box.min.y, box.min.z}));
    screen.Encapsulate(camera.WorldToScreenPoint({box.min.x, box.max.y, box.min.z}));
    screen.Encapsulate(camera.WorldToScreenPoint({box.max.x, box.max.y, box.min.z}));
    return {screen.min.x, screen.min.y, screen.max.x - screen.min.x, screen.max.y - screen.min.y};
}

template <class C>
C* FirstEnabled(const SceneObject& object) {
    // Looks past disabled components, so a disabled first collider does not hide an enabled second
    // one.
    for (C* c : object.GetComponents<C>())
        if (c->Enabled()) return c;
    return nullptr;
}

}  // namespace

std::optional<Rect> ScreenRectOf(World& world, const SceneObject& object) {
    std::optional<Bounds> box;
    if (const Collider2D* collider = FirstEnabled<Collider2D>(object)) {
        box = collider->WorldBounds();
    } else if (const SpriteRenderer* renderer = FirstEnabled<SpriteRenderer>(object)) {
        box = renderer->WorldBounds();
    } else if (const UIRect* rect = object.GetComponent<UIRect>()) {
        // Already in pixels, so it needs no camera.
        return rect->ScreenRect();
    }
    if (!box) return std::nullopt;
    const Camera* camera = Camera::Main(world);
    if (!camera) return std::nullopt;
    return ScreenRectOfBox(*camera, *box);
}

std::string WhyNoScreenRect(const SceneObject& object) {
    if (FirstEnabled<Collider2D>(object) || FirstEnabled<SpriteRenderer>(object)) return "no main camera shows it";
    return "no enabled 2D collider, sprite or UI rectangle";
}

}  // namespace plimble
