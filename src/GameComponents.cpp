/*
 * Fills the global component registry, at most once per process, and forwards scene changes to the
 * world's scene manager.
 */
#include "Game.h"

#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/scene/ComponentType.h"

namespace plimble::game {

void RegisterComponents(ComponentRegistry& registry) {
    (void)registry;
}

void RegisterAllComponents() {
    // A static's initialiser runs on the first call only, so repeated calls never register a type
    // twice.
    static bool done = [] {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterComponents(ComponentRegistry::Global());
        return true;
    }();
    (void)done;
}

void GoToScene(World& world, int buildIndex) { world.Scenes().LoadAsync(buildIndex); }

void GoToSceneFile(World& world, const std::string& path) { world.Scenes().LoadFileAsync(path); }

}  // namespace plimble::game
