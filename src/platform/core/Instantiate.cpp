#include "platform/core/Instantiate.h"

#include "platform/core/World.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

SceneObject& Build(World& world, const Template& tmpl, SceneObject* parent) {
    try {
        return *BuildSceneObjects(world, *world.GetServices().assets, *tmpl.data, parent).front();
    } catch (const SceneError& e) {
        // Templates are checked by --check-assets; should one still fail here, the game goes
        // on with an empty object in its place and the run reports the error.
        world.ReportError(e.what());
        return world.BuildObject(tmpl.name, parent);
    }
}

}  // namespace

SceneObject& Instantiate(const Template& tmpl, SceneObject* parent) {
    World& world = *World::Current();
    SceneObject& root = Build(world, tmpl, parent);
    world.Activate(root);
    return root;
}

SceneObject& Instantiate(const Template& tmpl, Vector3 worldPosition, Quaternion worldRotation, SceneObject* parent) {
    World& world = *World::Current();
    SceneObject& root = Build(world, tmpl, parent);
    Transform& t = root.GetTransform();
    t.SetPosition(worldPosition);
    t.SetRotation(worldRotation);
    world.Activate(root);
    return root;
}

}  // namespace plimble
