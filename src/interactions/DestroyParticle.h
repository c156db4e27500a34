#pragma once
// Removes its own object a set time after its first frame: the end of a short-lived effect
// (a burst of sparks, a falling star) that nobody else keeps track of.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"

namespace plimble {

class DestroyParticle : public Component {
public:
    static void Describe(ComponentType::Builder<DestroyParticle>& type);

    float destroyTime = 2;  // seconds

protected:
    void OnStart() override;
};

}  // namespace plimble
