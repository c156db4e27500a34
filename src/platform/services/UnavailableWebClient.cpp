/*
 * Get queues a weak handle and Poll fails whichever requests are still held.
 */
#include "platform/services/UnavailableWebClient.h"

#include <utility>

namespace plimble {

std::shared_ptr<WebRequest> UnavailableWebClient::Get(const std::string& url, WebRequestKind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    pending_.push_back(request);
    return request;
}

void UnavailableWebClient::Poll() {
    // Emptying the list first means no request is failed twice; lock() skips abandoned ones.
    for (auto& weak : std::exchange(pending_, {}))
        if (auto request = weak.lock()) request->CompleteWithNetworkError(kError);
}

}  // namespace plimble
