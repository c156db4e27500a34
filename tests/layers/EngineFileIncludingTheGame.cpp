// Compiled with the engine's include root alone: a game header is not found, so an engine
// file that reaches up into the game does not build.
#include "core/GameManager.h"
