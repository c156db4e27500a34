/*
 * Creates the shared registry on first use, whatever the static initialisation order.
 */
#include "platform/content/Statics.h"

namespace plimble {

StaticsRegistry& StaticsRegistry::Global() {
    static StaticsRegistry registry;
    return registry;
}

}  // namespace plimble
