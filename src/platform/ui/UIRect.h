#pragma once
// The rectangle of a UI element, anchored in its parent's rectangle (a Canvas's rectangle is
// the whole screen). Anchors and pivot are fractions 0..1 of the parent's rectangle from its
// bottom left; `position` and `size` are in the canvas's reference pixels, which the canvas
// scales to the screen (see Canvas).
//   anchorMin == anchorMax: a rectangle of `size` whose pivot sits at the anchor + position.
//   anchorMin != anchorMax: stretched between the anchors, `size` added to that extent.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class UIRect : public Component {
public:
    static void Describe(ComponentType::Builder<UIRect>& type);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;        // reference pixels from the anchor point to the pivot
    Vector2 size{100, 100};  // reference pixels

    // The rectangle on the screen, in pixels with the origin at the bottom left.
    [[nodiscard]] Rect ScreenRect() const;
    // The same laid out in `parent` (the rectangle ScreenRect would find) at `scale` screen
    // pixels per reference pixel, for a walk down the tree that already knows both.
    [[nodiscard]] Rect ScreenRectIn(const Rect& parent, float scale) const;
};

}  // namespace plimble
