#pragma once
// Starts the game from its command line: sets up the engine and its services, loads the home
// scene, and runs the frame loop headless or in the desktop window.

#include <string>
#include <vector>

namespace plimble {

// Returns the process exit code: 0 on a normal end, 1 when the game met an error (a broken
// scene file, an input script that names nothing), 2 for a bad command line.
int RunGame(const std::vector<std::string>& args);

}  // namespace plimble
