#pragma once
// Opening an address with the system (the store app, the browser). An address the system
// cannot open is reported as an error, so that callers can fall back to a web address.

#include <string>
#include <vector>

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

// Tests: records every address and answers with a scripted error for chosen prefixes.
class FakeUrlOpener final : public UrlOpener {
public:
    OpenResult Open(const std::string& address) override;
    void FailPrefix(std::string prefix, std::string error) { failures_.push_back({std::move(prefix), std::move(error)}); }
    std::vector<std::string> opened;

private:
    struct Failure {
        std::string prefix, error;
    };
    std::vector<Failure> failures_;
};

}  // namespace plimble
