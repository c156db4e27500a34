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
// The engine's and the game's types in the global registry, once per process; what the
// runner, the tests, the benchmarks and the fuzz targets call.
void RegisterAllComponents();
// Goes to a catalogue scene, or to a scene file outside the catalogue.
void GoToScene(World& world, int buildIndex);
void GoToSceneFile(World& world, const std::string& path);

}  // namespace game
}  // namespace plimble
