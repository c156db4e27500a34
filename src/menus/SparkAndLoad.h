#pragma once
// What a menu tile and an in-scene button do once a tap counts: the button sound, a star
// spark on the tapped object (a child of it, so it leaves with the outgoing scene and, on a UI
// button, draws over the button where it shows), and the scene change through the app
// controller. Without a controller nothing happens.

#include "core/SceneIndex.h"

namespace plimble {

class SceneObject;

void SparkAndLoad(SceneObject& tapped, SceneIndex scene);

}  // namespace plimble
