#pragma once
// The whole state as JSON: time, active scene, statics, and every object in tree order with
// its placement, screen rectangle and components' fields. Values never depend on memory
// addresses, so two runs with the same arguments give identical dumps.

#include "platform/content/Json.h"

namespace plimble {

class World;

Json DumpState(World& world);

// The dump as its file holds it: indented JSON ending in a line break. Names and texts come
// from files and servers, so a string that is not well-formed UTF-8 is written with U+FFFD in
// place of each bad sequence rather than stopping the run.
std::string StateDumpText(World& world);

}  // namespace plimble
