#include "platform/ui/UIRect.h"

#include "platform/input/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

Rect WholeScreen(World& world) {
    const Input& input = world.GetInput();
    return {0, 0, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

// The rectangle a child of `object` is laid out in: a canvas covers the screen, a UI rectangle
// is its own, and objects with neither are passed through up to the screen itself.
Rect ParentRectOf(const SceneObject& object) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<Canvas>()) return canvas->ScreenRect();
        if (const auto* rect = o->GetComponent<UIRect>()) return rect->ScreenRect();
    }
    return WholeScreen(object.GetWorld());
}

}  // namespace

void UIRect::Describe(ComponentType::Builder<UIRect>& type) {
    type.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("position", &UIRect::position)
        .Field("size", &UIRect::size);
}

Rect UIRect::ScreenRect() const {
    const SceneObject& self = Object();
    if (const auto* canvas = self.GetComponent<Canvas>()) return canvas->ScreenRect();
    const Canvas* canvas = Canvas::Enclosing(self);
    return ScreenRectIn(ParentRectOf(self), canvas ? canvas->ScaleFactor() : 1.0f);
}

Rect UIRect::ScreenRectIn(const Rect& parent, float scale) const {
    // Per axis: the anchors span part of the parent, `size` adds to that span, and the pivot
    // sits at the same fraction between the anchors as within the rectangle, moved by `position`.
    const float width = (anchorMax.x - anchorMin.x) * parent.width + size.x * scale;
    const float height = (anchorMax.y - anchorMin.y) * parent.height + size.y * scale;
    const float pivotX = parent.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * parent.width + position.x * scale;
    const float pivotY = parent.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * parent.height + position.y * scale;
    return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

}  // namespace plimble
