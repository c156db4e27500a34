#pragma once
// Turns each frame's touches into pointer events on objects (see PointerEvents.h for the
// order). The hit test looks at UI elements first (canvases front to back, later siblings on
// top), then at 2D colliders, front-most first.

#include <map>

#include "platform/PointerEvents.h"

namespace plimble {

class World;

class PointerEventSystem {
public:
    explicit PointerEventSystem(World& world);
    ~PointerEventSystem();
    // Runs once per frame after input is set, before the start phase.
    void Process();
    // The object a pointer at this screen point would hit, or nullptr.
    [[nodiscard]] SceneObject* HitTest(Vector2 screenPoint) const;

private:
    struct PointerState;
    World& world_;
    std::map<int, PointerState>* pointers_;
};

}  // namespace plimble
