/*
 * Registers the component without fields: its presence is the whole setting.
 */
#include "platform/ui/ClipRect.h"

namespace plimble {

void ClipRect::Describe(ComponentType::Builder<ClipRect>&) {}

}  // namespace plimble
