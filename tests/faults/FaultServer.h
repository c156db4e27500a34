#pragma once
// An HTTP server on 127.0.0.1 that misbehaves on purpose, for the fault tests: each path
// answers as its route says (a status and body, a redirect, silence, a body dripped a byte
// a second, a hang-up), any other with 404. Every connection is served on a thread of its
// own, so that a silent route holds up no other request. It stops, and closes every
// connection, when it goes.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plimble::testing {

class FaultServer {
public:
    enum class Manner {
        Answer,  // the status, headers and body at once
        Silent,  // reads the request and never answers
        Drip,    // the status and headers at once, then the body a byte a second
        HangUp,  // reads the request and closes the connection without a word
    };
    struct Route {
        Manner manner = Manner::Answer;
        int status = 200;
        std::string body;
        std::string headers;  // extra header lines, each ending in "\r\n"
    };

    static Route Answer(int status, std::string body) { return {Manner::Answer, status, std::move(body), {}}; }
    static Route Redirect(const std::string& location) { return {Manner::Answer, 302, {}, "Location: " + location + "\r\n"}; }
    static Route Silent() { return {Manner::Silent, 0, {}, {}}; }
    static Route Drip(std::string body) { return {Manner::Drip, 200, std::move(body), {}}; }
    static Route HangUp() { return {Manner::HangUp, 0, {}, {}}; }

    explicit FaultServer(std::map<std::string, Route> routes);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const;
    // Requests for `path` received so far.
    [[nodiscard]] int Hits(const std::string& path) const;

private:
    void Serve();
    void Respond(int client);
    // Waits for `milliseconds`, or less when the server stops; false once it stops.
    bool Pause(int milliseconds) const;

    mutable std::mutex mutex_;  // hits_ and connections_
    const std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> connections_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> isStopping_{false};
    std::thread thread_;
};

}  // namespace plimble::testing
