#pragma once
// A test double of the system's address opener: records every address and answers with a
// scripted error for chosen prefixes.

#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace plimble {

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
