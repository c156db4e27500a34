/*
 * Describes a component without fields; DrawList reads its presence and enabled state.
 */
#include "platform/ui/ClipRect.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void ClipRect::Describe(ComponentType::Builder<ClipRect>&) {}

}  // namespace plimble
