/*
 * Binds the field names of a scene file to the label's members, so the strings must match existing
 * scenes.
 */
#include "platform/ui/Text.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Text::Describe(ComponentType::Builder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace plimble
