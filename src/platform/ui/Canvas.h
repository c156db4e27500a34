#pragma once
// The root of a UI layout. A canvas's rectangle is the whole screen; the UI rectangles under
// it are laid out in reference pixels, which it scales by screenHeight / referenceHeight so a
// layout keeps its proportions at any screen size. With a render camera the canvas is drawn
// by that camera; without one it is drawn over everything as an overlay. Canvases draw in
// sortingOrder, higher on top; of two with the same order the later in tree order is on top.

#include "platform/render/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class Canvas : public Component {
public:
    static void Describe(ComponentType::Builder<Canvas>& type);

    Ref<Camera> renderCamera;     // empty: an overlay over everything
    int sortingOrder = 0;         // higher draws on top
    float referenceHeight = 720;  // reference pixels that span the screen's height

    void SetRenderCamera(Ref<Camera> camera) { renderCamera = std::move(camera); }

    // The whole screen, in pixels with the origin at the bottom left.
    [[nodiscard]] Rect ScreenRect() const;
    // Screen pixels per reference pixel.
    [[nodiscard]] float ScaleFactor() const;

    // The canvas on the object or its nearest ancestor that has one, or nullptr.
    [[nodiscard]] static Canvas* Enclosing(const SceneObject& object);
};

}  // namespace plimble
