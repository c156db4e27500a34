/*
 * Limits how often an effect can be created. Each StartFalling call starts its own Hold routine,
 * and the `falling` flag they share decides whether that routine creates the effect or ends
 * without one.
 */
#include "interactions/FallingObjectStart.h"

#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

void FallingObjectStart::Describe(ComponentType::Builder<FallingObjectStart>& type) {
    type.Field("fallingObjectPrefabs", &FallingObjectStart::fallingObjectPrefabs, kRequired)
        .Field("pauseTime", &FallingObjectStart::pauseTime)
        .Property("falling", [](const FallingObjectStart& s) { return s.falling; })
        .Operation("StartFalling", &FallingObjectStart::StartFalling)
        .Check([](const FallingObjectStart& s) {
            return s.fallingObjectPrefabs ? "" : "fallingObjectPrefabs must name the effect's template";
        });
}

void FallingObjectStart::StartFalling() { StartRoutine("Hold", Hold()); }

Routine FallingObjectStart::Hold() {
    if (falling) {
        co_await NextFrame();
        co_return;
    }
    // Set before the wait, so a Hold started during the pause finds it and leaves. Refused
    // triggers do not lengthen the pause.
    falling = true;
    // Beside this object, where the effect's own placement was authored for.
    if (fallingObjectPrefabs) Instantiate(*fallingObjectPrefabs, Object().Parent());
    co_await Wait(pauseTime);
    falling = false;
}

}  // namespace plimble
