#pragma once
// Sends the vehicles across the scene one at a time: every `waitTime` seconds it picks one at
// random, and sends it unless it is still on its way (then nobody goes this time, so the
// road stays as busy as the scene set it, never busier).

#include <vector>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace plimble {

class SceneObject;

class MoveVehicles : public Component {
public:
    static void Describe(ComponentType::Builder<MoveVehicles>& type);

    std::vector<Ref<SceneObject>> vehicles;  // each with a TouchVehicles; at least one
    float waitTime = 0;                      // seconds between two picks

protected:
    void OnStart() override;

private:
    Routine MoveVehicle();
};

}  // namespace plimble
