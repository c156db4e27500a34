#pragma once
// The game clock as outside-world services read it: services are polled by the World but do
// not belong to it, so they read the current World's frame time instead of a wall clock.

namespace plimble {

// Game seconds of the current frame; 0 when no World exists (nothing then advances).
[[nodiscard]] double GameClockNow();

}  // namespace plimble
