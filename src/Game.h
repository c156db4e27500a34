#pragma once
// What the runner needs of the game: its component types and statics, and the game's own
// way of going to a scene (the way its controls do).

#include <string>

namespace plimble {

class ComponentRegistry;
class World;

namespace game {

// Every game component type, in alphabetical order, and the game's statics for the dump.
void RegisterComponents(ComponentRegistry& registry);
// Goes to a catalogue scene, or to a scene file outside the catalogue.
void GoToScene(World& world, int buildIndex);
void GoToSceneFile(World& world, const std::string& path);

}  // namespace game
}  // namespace plimble
