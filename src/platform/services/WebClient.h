#pragma once
// Web requests that never block a frame. A request completes in the engine's poll at the
// start of a frame; a routine waits for it with `co_await *request`. The client holds its
// requests weakly: a request whose last handle is dropped before it completes (its routine
// stopped) is abandoned and the client lets go of it at its next poll.
//
//   auto request = web.Get(url);            // text
//   co_await *request;
//   if (request->NetworkError()) LogLine(request->Error());
//   else Use(request->Text(), request->Status());

#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/render/Texture.h"

namespace plimble {

enum class WebRequestKind { Text, Picture };

class WebRequest {
public:
    WebRequest(std::string url, WebRequestKind kind) : url_(std::move(url)), kind_(kind) {}

    [[nodiscard]] const std::string& Url() const { return url_; }
    [[nodiscard]] WebRequestKind Kind() const { return kind_; }
    [[nodiscard]] bool IsDone() const { return done_; }
    // No response arrived at all (no connection, time-out, refused, too large).
    [[nodiscard]] bool NetworkError() const { return networkError_; }
    // The HTTP status of a response (200, 404...); 0 without a response.
    [[nodiscard]] long Status() const { return status_; }
    // A response with a status of 400 or more.
    [[nodiscard]] bool HttpError() const { return !networkError_ && status_ >= 400; }
    [[nodiscard]] const std::string& Text() const { return body_; }
    [[nodiscard]] const std::string& Bytes() const { return body_; }
    // What went wrong, for the log: the network error, or why a picture did not decode.
    [[nodiscard]] const std::string& Error() const { return error_; }
    // Picture requests: the decoded picture, or null when the body did not decode.
    [[nodiscard]] std::shared_ptr<const Texture> Picture() const { return picture_; }

    // --- completed by the web client ---
    void CompleteWithResponse(long status, std::string body, std::shared_ptr<const Texture> picture = nullptr,
                              std::string decodeError = {});
    void CompleteWithNetworkError(std::string error);

    // co_await *request resumes in the first frame after the request is done.
    auto operator co_await() {
        return WaitUntil([this] { return done_; });
    }

private:
    std::string url_;
    WebRequestKind kind_;
    bool done_ = false;
    bool networkError_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    std::shared_ptr<const Texture> picture_;
};

class WebClient {
public:
    virtual ~WebClient() = default;
    // Starts a GET; the request completes in a later Poll().
    [[nodiscard]] virtual std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind = WebRequestKind::Text) = 0;
    // Called at the start of every frame.
    virtual void Poll() {}
};

}  // namespace plimble
