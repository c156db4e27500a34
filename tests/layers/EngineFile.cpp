// Compiled with the engine's include root alone: an engine header is found.
#include "platform/core/Log.h"
