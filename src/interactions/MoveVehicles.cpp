/*
 * Runs one endless routine from the start that waits, picks a vehicle at random and asks its
 * TouchVehicles to cross again. Nothing is queued: a pick that cannot go is dropped, and the next
 * comes a full `waitTime` later.
 */
#include "interactions/MoveVehicles.h"

#include <string>

#include "interactions/TouchVehicles.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void MoveVehicles::Describe(ComponentType::Builder<MoveVehicles>& type) {
    type.Field("vehicles", &MoveVehicles::vehicles, kRequired)
        .Field("waitTime", &MoveVehicles::waitTime, kRequired)
        .Check([](const MoveVehicles& m) -> std::string {
            if (m.vehicles.empty()) return "vehicles: needs at least one vehicle";
            // An empty entry passes this check; MoveVehicle treats picking it as a turn in which
            // nobody goes.
            for (const Ref<SceneObject>& vehicle : m.vehicles)
                if (vehicle && !vehicle->GetComponent<TouchVehicles>())
                    return "vehicles: the object \"" + vehicle->Name() + "\" has no TouchVehicles";
            return "";
        });
}

void MoveVehicles::OnStart() { StartRoutine("MoveVehicle", MoveVehicle()); }

Routine MoveVehicles::MoveVehicle() {
    // A pick from an empty list would fall past its end; a road without vehicles stays empty.
    if (vehicles.empty()) {
        LogLine("MoveVehicles: there are no vehicles to send");
        co_return;
    }
    for (;;) {
        co_await Wait(waitTime);
        // Picked afresh after each wait, so no reference into the list is held across one.
        const Ref<SceneObject>& vehicle = vehicles[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(vehicles.size())))];
        TouchVehicles* driver = vehicle ? vehicle->GetComponent<TouchVehicles>() : nullptr;
        if (driver && !driver->isMoving) driver->StartAgain();
    }
}

}  // namespace plimble
