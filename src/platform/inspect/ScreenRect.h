#pragma once
// Where an object shows on the screen: the pixel rectangle (origin bottom left) of its 2D
// collider, else of its drawing, else of its UI rectangle; nothing when it has none of these.
// The input script aims "@path" events at the centre of this rectangle.

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace plimble {

class SceneObject;
class World;

std::optional<Rect> ScreenRectOf(World& world, const SceneObject& object);
// Why ScreenRectOf gives nothing for the object (ask only then), for errors.
std::string WhyNoScreenRect(const SceneObject& object);

}  // namespace plimble
