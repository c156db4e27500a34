#pragma once
// Keeps a UI element over a world object, as a menu tile's name rides on the tile while the
// row scrolls: after everything has moved each frame, the element's rectangle is anchored at
// the bottom left of its canvas and centred on where the main camera shows the target's
// position plus `offset` (world units).
//
// Scene fields: "target" (an object), "offset" ([x, y] or [x, y, z], default 0).

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;

class FollowWorldObject : public Component {
public:
    static void Describe(ComponentType::Builder<FollowWorldObject>& type);

    FollowWorldObject() { UseLateStep(); }

    Ref<SceneObject> target;
    Vector3 offset;

protected:
    void OnEnable() override { Follow(); }
    void LateStep() override { Follow(); }

private:
    void Follow();
};

}  // namespace plimble
