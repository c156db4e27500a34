/*
 * Supplies UI layout with the screen's rectangle and scale. Both are read from the world's Input
 * at each call, so no stored copy can go stale when the screen size changes.
 */
#include "platform/ui/Canvas.h"

#include "platform/input/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Canvas::Describe(ComponentType::Builder<Canvas>& type) {
    type.Field("renderCamera", &Canvas::renderCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceHeight", &Canvas::referenceHeight);
}

Rect Canvas::ScreenRect() const {
    const Input& input = GetWorld().GetInput();
    return {0, 0, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

float Canvas::ScaleFactor() const {
    // A scene file may give a height of 0 or less; the layout then stays unscaled.
    if (!(referenceHeight > 0)) return 1;
    // A 1080 pixel high screen with a reference height of 720 gives 1.5; the width plays no part.
    return static_cast<float>(GetWorld().GetInput().ScreenHeight()) / referenceHeight;
}

// Whether the canvas is enabled is not tested here.
Canvas* Canvas::Enclosing(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace plimble
