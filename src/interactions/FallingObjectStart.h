#pragma once
// Starts a falling-objects effect when told, at most once per pause, so that a burst of
// triggers (an animation event on every loop, a child tapping away) makes one shower.

#include <memory>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"

namespace plimble {

struct Template;

class FallingObjectStart : public Component {
public:
    static void Describe(ComponentType::Builder<FallingObjectStart>& type);

    std::shared_ptr<const Template> fallingObjectPrefabs;  // one effect, despite the name
    float pauseTime = 5;  // seconds before the trigger accepts again

    void StartFalling();

private:
    Routine Hold();

    bool falling = false;  // during the pause
};

}  // namespace plimble
