#pragma once
// A picture in a UI rectangle (the UIRect on the same object), tinted by `color`. With
// raycastTarget it takes the pointer: taps on its rectangle hit its object.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class Image : public Component {
public:
    static void Describe(ComponentType::Builder<Image>& type);

    std::shared_ptr<const Sprite> sprite;  // an art asset or a sprite made at run time; none: a plain tinted box
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

}  // namespace plimble
