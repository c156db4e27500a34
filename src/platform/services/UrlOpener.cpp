#include "platform/services/UrlOpener.h"

#include "platform/Log.h"

namespace plimble {

OpenResult LoggingUrlOpener::Open(const std::string& address) {
    LogLine("[system] open " + address);
    return {};
}

OpenResult FakeUrlOpener::Open(const std::string& address) {
    opened.push_back(address);
    for (const auto& f : failures_)
        if (address.rfind(f.prefix, 0) == 0) return {false, f.error};
    return {};
}

}  // namespace plimble
