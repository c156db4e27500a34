/*
 * Plays back scripted answers to web requests without a network. Get copies the URL's script into
 * a pending entry with a due time and a poll count, and a later Poll completes the request once
 * both are reached. Entries hold their requests weakly, so the caller must keep the returned
 * pointer for an answer to arrive.
 */
#include "testing/ScriptedWebClient.h"

#include <algorithm>
#include <utility>

#include "platform/core/Routine.h"
#include "platform/time/GameClock.h"

namespace plimble {

ScriptedResponse ScriptedResponse::Text(long status, std::string body) {
    ScriptedResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

ScriptedResponse ScriptedResponse::NetworkError(std::string error) {
    ScriptedResponse r;
    r.isNetworkError = true;
    r.status = 0;
    r.error = std::move(error);
    return r;
}

ScriptedResponse ScriptedResponse::Picture(std::shared_ptr<const Texture> picture, std::string bytes) {
    ScriptedResponse r;
    r.picture = std::move(picture);
    r.body = std::move(bytes);
    return r;
}

ScriptedResponse ScriptedResponse::UndecodablePicture(long status, std::string body, std::string decodeError) {
    ScriptedResponse r = Text(status, std::move(body));
    r.error = std::move(decodeError);
    return r;
}

void ScriptedWebClient::Script(const std::string& url, ScriptedResponse response, WebDelay delay) {
    scripts_[url] = {std::move(response), delay};
}

std::shared_ptr<WebRequest> ScriptedWebClient::Get(const std::string& url, WebRequestKind kind) {
    requested_.push_back(url);
    auto request = std::make_shared<WebRequest>(url, kind);
    auto it = scripts_.find(url);
    // A copy, so scripting the URL again leaves requests already made unchanged.
    Entry entry = it != scripts_.end() ? it->second : Entry{ScriptedResponse::NetworkError("no route to " + url), {}};
    // The count is at least 1, so even Polls(0) waits for the next Poll.
    pending_.push_back({request, std::move(entry.response), GameClockNow() + entry.delay.seconds,
                        std::max(entry.delay.polls, 1)});
    return request;
}

void ScriptedWebClient::Poll() {
    double now = GameClockNow();
    std::erase_if(pending_, [now](Pending& p) {
        auto request = p.request.lock();
        if (!request) return true;  // abandoned by its holder
        if (p.pollsLeft > 0) --p.pollsLeft;
        // Both limits must be met: Polls(3) counts down 2, 1, 0 and completes on the third poll,
        // provided the time is due as well.
        if (p.pollsLeft > 0 || now < p.dueAt - kWaitTolerance) return false;
        Complete(*request, p.response);
        return true;
    });
}

size_t ScriptedWebClient::PendingCount() const {
    // Abandoned entries stay listed until the next Poll, so they are left out here.
    return static_cast<size_t>(std::count_if(pending_.begin(), pending_.end(),
                                             [](const Pending& p) { return !p.request.expired(); }));
}

void ScriptedWebClient::Complete(WebRequest& request, const ScriptedResponse& response) {
    if (response.isNetworkError) {
        request.CompleteWithNetworkError(response.error);
        return;
    }
    if (request.Kind() == WebRequestKind::Text) {
        request.CompleteWithResponse(response.status, response.body);
        return;
    }
    // A picture request answered with a text script decodes no better than a real one would.
    std::string decodeError = response.error;
    // A scripted decode error is kept; this one fills in only when there is neither a picture nor
    // an error.
    if (!response.picture && decodeError.empty()) decodeError = request.Url() + " is not a picture";
    request.CompleteWithResponse(response.status, response.body, response.picture, std::move(decodeError));
}

}  // namespace plimble
