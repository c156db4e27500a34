/*
 * Keeps a quit request set once made, logging only the first.
 */
#include "platform/services/AppQuit.h"

#include "platform/core/Log.h"

namespace plimble {

void AppQuit::Quit() {
    if (!requested_) LogLine("[system] quit");
    requested_ = true;
}

}  // namespace plimble
