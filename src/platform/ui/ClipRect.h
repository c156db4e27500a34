#pragma once
// Clips what the object's descendants draw to the object's UI rectangle (its UIRect, or the
// rectangle it is laid out in without one): the viewport of a scrolling menu. Outside it
// their pictures are cut off and taps pass them by. Clips inside clips nest; the object's
// own image is not clipped by its own clip. See DrawList.h.

#include "platform/core/Component.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class ClipRect : public Component {
public:
    static void Describe(ComponentType::Builder<ClipRect>& type);
};

}  // namespace plimble
