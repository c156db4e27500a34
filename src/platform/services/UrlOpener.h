#pragma once
// Opening an address with the system (the store app, the browser). An address the system
// cannot open is reported as an error, so that callers can fall back to a web address.

#include <string>

namespace plimble {

struct OpenResult {
    bool ok = true;
    std::string error;  // what the system said, when !ok
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual OpenResult Open(const std::string& address) = 0;
};

// Headless runs: logs "[system] open <address>" and opens nothing.
class LoggingUrlOpener final : public UrlOpener {
public:
    OpenResult Open(const std::string& address) override;
};

}  // namespace plimble
