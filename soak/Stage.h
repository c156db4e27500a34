#pragma once
// What the game shows at this moment, as the soak's fingers and checks see it: the objects a
// touch can reach, what covers the screen, the live objects.

#include <optional>
#include <string>
#include <vector>

#include "core/SceneIndex.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {
class SceneObject;
class World;
}  // namespace plimble

namespace plimble::soak {

// The scene kinds of core/SceneIndex.h for the scene numbers the scene manager reports.
inline bool IsRhyme(int scene) { return plimble::IsRhyme(static_cast<SceneIndex>(scene)); }
inline bool IsPuzzle(int scene) { return plimble::IsPuzzle(static_cast<SceneIndex>(scene)); }

enum class TargetKind { Control, Gate, Sticker, Shadow };

// An object that answers pointer events, with the part of it that is on the screen.
struct Target {
    Ref<SceneObject> object;
    Rect rect;  // pixels, inside the screen
    TargetKind kind = TargetKind::Control;
};

// Every active object with an enabled pointer handler that shows on the screen.
std::vector<Target> TargetsOnScreen(World& world);
// The part of the object's screen rectangle inside the screen, if any.
std::optional<Rect> VisibleRect(World& world, const SceneObject& object);
// A touch at the rectangle's centre reaches the object (or a child of it): nothing covers it.
std::optional<Vector2> TouchPoint(World& world, const SceneObject& object);

// What covers the screen and rightly holds taps back, in words, or "" when nothing does: a
// full-screen ad, a scene load or its overlay, and every dialog, popup and panel, which all
// carry a control named "Close".
std::string CoverUp(World& world);
// The front-most active "Close" control a touch reaches, if a dialog is up.
SceneObject* ReachableClose(World& world);

// Every object in the World, inactive ones included.
size_t LiveObjects(const World& world);
size_t CountObjects(const SceneObject& object);

}  // namespace plimble::soak
