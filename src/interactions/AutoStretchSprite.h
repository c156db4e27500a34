#pragma once
// Stretches its sprite to fill the main camera's view along the chosen axes, without keeping
// the picture's proportions, and centres it on its parent along them. Sized once before the
// first frame: later screen or camera changes are not followed.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"

namespace plimble {

class AutoStretchSprite : public Component {
public:
    static void Describe(ComponentType::Builder<AutoStretchSprite>& type);

    bool stretchHeight = true;
    bool stretchWidth = true;

    void Resize();

protected:
    void OnStart() override { Resize(); }
};

}  // namespace plimble
