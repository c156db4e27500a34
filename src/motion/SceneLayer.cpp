/*
 * Binds a layer's object and speed to their record names.
 */
#include "motion/SceneLayer.h"

namespace plimble {

void SceneLayer::Describe(RecordBuilder<SceneLayer>& record) {
    record.Add("layer", &SceneLayer::layer).Add("speed", &SceneLayer::speed);
}

}  // namespace plimble
