/*
 * Binds a layer's object and speed to the field names that content uses.
 */
#include "motion/SceneLayer.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void SceneLayer::Describe(RecordBuilder<SceneLayer>& record) {
    record.Add("layer", &SceneLayer::layer).Add("speed", &SceneLayer::speed);
}

}  // namespace plimble
