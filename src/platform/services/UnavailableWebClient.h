#pragma once
// The web client of a build without a network back end: every request fails at the next
// poll with a network error, so the game takes its offline paths instead of waiting forever.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/WebClient.h"

namespace plimble {

class UnavailableWebClient final : public WebClient {
public:
    static constexpr const char* kError = "web requests are not available in this build";

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind = WebRequestKind::Text) override;
    void Poll() override;

private:
    std::vector<std::weak_ptr<WebRequest>> pending_;
};

}  // namespace plimble
