#pragma once
// The whole state as JSON: time, active scene, statics, and every object in tree order with
// its placement, screen rectangle and components' fields. Values never depend on memory
// addresses, so two runs with the same arguments give identical dumps.

#include "platform/content/Json.h"

namespace plimble {

class World;

Json DumpState(World& world);

}  // namespace plimble
