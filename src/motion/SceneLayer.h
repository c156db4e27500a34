#pragma once
// One scrolling layer of a MoveScene: the layer's root object and its speed.

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldNames.h"

namespace plimble {

struct SceneLayer {
    static void Describe(RecordBuilder<SceneLayer>& record);

    Ref<SceneObject> layer;  // its world x is moved
    float speed = 0;         // world units per second; nearer layers are faster
};

}  // namespace plimble
