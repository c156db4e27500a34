#pragma once
// Creating instances of templates at run time. The instance is built completely, every
// reference inside it resolved, and only then handed to the lifecycle (creation and enabling
// run before the call returns; OnStart runs before its first frame). It belongs to the scene
// it is created in.

#include "platform/core/Math.h"

namespace plimble {

class SceneObject;
struct Template;

// Under `parent` (nullptr: a root) with the template's own local placement.
SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
// At a world placement, then made a child of `parent` keeping that placement.
SceneObject& Instantiate(const Template& tmpl, Vector3 worldPosition, Quaternion worldRotation,
                         SceneObject* parent = nullptr);

}  // namespace plimble
