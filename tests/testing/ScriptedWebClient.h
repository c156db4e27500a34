#pragma once
// A web client for tests: each exact URL is answered the way the test scripted it, after a
// delay in game seconds or in polls. A URL with no script fails with the network error
// "no route to <url>" at the next poll. Every URL asked for is recorded, in order.
//
//   web.Script(listUrl, ScriptedResponse::Text(200, "12;abc"), WebDelay::Seconds(0.5));
//   web.Script(picUrl, ScriptedResponse::Picture(texture, pngBytes));
//   web.Script(deadUrl, ScriptedResponse::NetworkError("connection refused"), WebDelay::Polls(3));

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/WebClient.h"

namespace plimble {

struct ScriptedResponse {
    bool isNetworkError = false;
    long status = 200;
    std::string body;                        // text, or the encoded bytes of a picture
    std::shared_ptr<const Texture> picture;  // picture requests only
    std::string error;                       // the network error or the decode error

    static ScriptedResponse Text(long status, std::string body);
    static ScriptedResponse NetworkError(std::string error);
    static ScriptedResponse Picture(std::shared_ptr<const Texture> picture, std::string bytes = {});
    // A response whose body is not a picture (an error page, a broken file).
    static ScriptedResponse UndecodablePicture(long status, std::string body, std::string decodeError);
};

// How long a scripted request takes. It never completes inside Get: at the earliest at the
// next poll, however short the delay.
struct WebDelay {
    double seconds = 0;  // game seconds from Get to the first poll that may complete it
    int polls = 1;       // polls after Get, counting the one that completes it

    static WebDelay Seconds(double seconds) { return {seconds, 1}; }
    static WebDelay Polls(int polls) { return {0, polls}; }
};

class ScriptedWebClient final : public WebClient {
public:
    // Answers every later request for `url` (the same way each time); replaces an earlier script.
    void Script(const std::string& url, ScriptedResponse response, WebDelay delay = {});

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind = WebRequestKind::Text) override;
    void Poll() override;

    [[nodiscard]] const std::vector<std::string>& Requested() const { return requested_; }
    // Requests not yet completed and still held by someone.
    [[nodiscard]] size_t PendingCount() const;

private:
    struct Entry {
        ScriptedResponse response;
        WebDelay delay;
    };
    struct Pending {
        std::weak_ptr<WebRequest> request;
        ScriptedResponse response;
        double dueAt;    // game seconds
        int pollsLeft;
    };
    static void Complete(WebRequest& request, const ScriptedResponse& response);

    std::map<std::string, Entry> scripts_;
    std::vector<Pending> pending_;
    std::vector<std::string> requested_;
};

}  // namespace plimble
