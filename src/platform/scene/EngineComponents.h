#pragma once
// The engine's own component types, registered by name for scene files: Animator,
// BoxCollider2D, Button, Camera, Canvas, ... (the list is in EngineComponents.cpp).

namespace plimble {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace plimble
