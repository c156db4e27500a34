/*
 * Logs the address and returns a default OpenResult, which means success.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

namespace plimble {

OpenResult LoggingUrlOpener::Open(const std::string& address) {
    LogLine("[system] open " + address);
    return {};
}

}  // namespace plimble
