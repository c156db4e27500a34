/*
 * Binds scene field names to members; renaming a string breaks scenes that use it.
 */
#include "platform/ui/Image.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Image::Describe(ComponentType::Builder<Image>& type) {
    type.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace plimble
