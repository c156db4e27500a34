#pragma once
// Slides the layers of a scene sideways, each at its own speed, so that the scene seems to
// travel past a character walking on the spot. Other components start, stop and steer it
// through `isMoving` and `moveDirection`; it stops by itself at the scene's two ends, judged
// on the last layer only and before each step, so that layer may pass a limit by one step.

#include <vector>

#include "motion/SceneLayer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class MoveScene : public Component {
public:
    static void Describe(ComponentType::Builder<MoveScene>& type);

    std::vector<SceneLayer> layers;  // moved in this order; at least one
    bool isMoving = false;
    int moveDirection = -1;           // +1 moves the layers right, -1 left; other values move nothing
    float sceneLimitStart = 0.05f;    // world x: moving right goes on while the limit layer is below it
    float sceneLimitEnd = 0;          // world x: moving left goes on while the limit layer is above it
    Ref<SceneObject> layerToLimit;    // replaced before the first frame by the last layer
    bool isSceneLimitReached = false;  // a limit stopped the scroller; cleared by the next moving frame

    // Multiplies every layer's speed by `sceneSpeed` when it is above 0; successive factors compound.
    void SetSpeed(float sceneSpeed);

protected:
    void OnStart() override;
    void Step() override;

private:
    void MoveLayers(float step);
    void StopAtLimit();
};

}  // namespace plimble
