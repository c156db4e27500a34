/*
 * Registers the engine's component types in the global registry once per process, however often it
 * is called.
 */
#include "TestWorld.h"
#include "platform/content/ComponentType.h"
#include "platform/scene/EngineComponents.h"

namespace plimble::testing {

void RegisterTestComponents() {
    static const bool done = [] {
        RegisterEngineComponents(ComponentRegistry::Global());
        return true;
    }();
    (void)done;
}

}  // namespace plimble::testing
