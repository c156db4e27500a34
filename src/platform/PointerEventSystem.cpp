/*
 * Keeps the world it is built on and a null pointer table; a hit test answers null for any point.
 */
#include "platform/PointerEventSystem.h"

namespace plimble {

struct PointerEventSystem::PointerState {};

PointerEventSystem::PointerEventSystem(World& world) : world_(world), pointers_(nullptr) {}
PointerEventSystem::~PointerEventSystem() = default;
void PointerEventSystem::Process() {}
SceneObject* PointerEventSystem::HitTest(Vector2) const { return nullptr; }

}  // namespace plimble
