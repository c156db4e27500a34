/*
 * Records a quit as a flag for others to read, ending nothing itself.
 */
#include "platform/services/AppQuit.h"

#include "platform/core/Log.h"

namespace plimble {

void AppQuit::Quit() {
    // A repeated Quit logs nothing more.
    if (!requested_) LogLine("[system] quit");
    requested_ = true;
}

void AppQuit::RequestClose() {
    LogLine("[system] close requested");
    if (closeHandler_) closeHandler_();
    else Quit();
}

}  // namespace plimble
