/*
 * Builds an instance of a template in the current World, which must exist, and activates it last,
 * so lifecycle code meets a finished object.
 */
#include "platform/scene/Instantiate.h"

#include "platform/core/World.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

namespace plimble {

SceneObject& Instantiate(const Template& tmpl, SceneObject* parent) {
    World& world = *World::Current();
    SceneObject& root = BuildInstance(world, *world.GetServices().assets, tmpl, parent);
    world.Activate(root);
    return root;
}

SceneObject& Instantiate(const Template& tmpl, Vector3 worldPosition, Quaternion worldRotation, SceneObject* parent) {
    World& world = *World::Current();
    SceneObject& root = BuildInstance(world, *world.GetServices().assets, tmpl, parent);
    Transform& t = root.GetTransform();
    // Set after building under the parent but before Activate, so lifecycle code already sees the
    // final world placement.
    t.SetPosition(worldPosition);
    t.SetRotation(worldRotation);
    world.Activate(root);
    return root;
}

}  // namespace plimble
