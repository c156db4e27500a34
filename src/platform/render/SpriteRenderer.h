#pragma once
// Draws a sprite at its object's world placement: tinted by `color`, ordered by sorting layer
// and order (see SortingLayers.h). Component `enabled` switches the drawing on and off.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class SpriteRenderer : public Component {
public:
    static void Describe(ComponentType::Builder<SpriteRenderer>& type);

    std::shared_ptr<const Sprite> sprite;
    Color color{1, 1, 1, 1};
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The world-space box around the drawn sprite (its four corners through the object's world
    // placement); a zero-size box at the object's position without a sprite.
    [[nodiscard]] Bounds WorldBounds() const;
    [[nodiscard]] int SortingLayerIndex() const;
};

}  // namespace plimble
