/*
 * Fills the test programs' registration hook with the game's component types.
 */
#include "TestWorld.h"
#include "game/Game.h"

namespace plimble::testing {

void RegisterTestComponents() { game::RegisterAllComponents(); }

}  // namespace plimble::testing
