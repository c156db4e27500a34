// Compiled with the game's and the engine's include roots: a front end's header is not found.
#include "sdl/SdlWindow.h"
