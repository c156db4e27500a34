#include "platform/scene/ComponentType.h"

namespace plimble {

// The engine's own component types, in alphabetical order.
void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace plimble
