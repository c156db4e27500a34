#include "TestWorld.h"
#include "platform/content/ComponentType.h"

namespace plimble::testing {

void RegisterTestComponents() {
    static const bool done = [] {
        RegisterEngineComponents(ComponentRegistry::Global());
        return true;
    }();
    (void)done;
}

}  // namespace plimble::testing
