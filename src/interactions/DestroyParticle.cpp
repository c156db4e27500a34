/*
 * Books the object's removal with the world once, when it starts, passing `destroyTime` as the
 * delay.
 */
#include "interactions/DestroyParticle.h"

#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void DestroyParticle::Describe(ComponentType::Builder<DestroyParticle>& type) {
    type.Field("destroyTime", &DestroyParticle::destroyTime);
}

void DestroyParticle::OnStart() { GetWorld().Destroy(Object(), destroyTime); }

}  // namespace plimble
