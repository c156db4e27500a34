#pragma once
// The system's share sheet: a subject and a text handed to whatever the user picks.

#include <string>

namespace plimble {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const std::string& subject, const std::string& text) = 0;
};

// Headless runs: logs "[system] share <subject> | <text>".
class LoggingShareSheet final : public ShareSheet {
public:
    void Share(const std::string& subject, const std::string& text) override;
};

}  // namespace plimble
