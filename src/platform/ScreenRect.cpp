/*
 * Answers nullopt for any object, so callers must handle having no rectangle.
 */
#include "platform/ScreenRect.h"

namespace plimble {

std::optional<Rect> ScreenRectOf(World&, const SceneObject&) { return std::nullopt; }

}  // namespace plimble
