#pragma once
// A test double of the share sheet: keeps every subject and text it is handed.

#include <string>
#include <utility>
#include <vector>

#include "platform/services/ShareSheet.h"

namespace plimble {

class FakeShareSheet final : public ShareSheet {
public:
    void Share(const std::string& subject, const std::string& text) override { shared.emplace_back(subject, text); }
    std::vector<std::pair<std::string, std::string>> shared;
};

}  // namespace plimble
