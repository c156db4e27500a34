/*
 * Looks up the current World on each call, keeping no pointer.
 */
#include "platform/time/GameClock.h"

#include "platform/core/World.h"

namespace plimble {

double GameClockNow() {
    const World* world = World::Current();
    return world ? world->Time() : 0.0;
}

}  // namespace plimble
