#pragma once
// An HTTP server on 127.0.0.1 for tests that need a real one: a port the system picks, one
// connection at a time on its own thread. Each path answers with its route's status and body,
// any other with 404; every request is counted by path. It stops when it goes.
//
//   LoopbackServer server({{"/ads/list.txt", {200, "12;abc"}}});
//   settings.Set("inHouseAdFolderUrl", server.Url("/ads/"));
//   ... server.Hits("/ads/abc.png") ...

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace plimble::testing {

class LoopbackServer {
public:
    struct Route {
        int status = 200;
        std::string body;
    };

    explicit LoopbackServer(std::map<std::string, Route> routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const;
    // Replaces or adds a route; later requests see it.
    void SetRoute(const std::string& path, Route route);
    // Requests for `path` answered so far.
    [[nodiscard]] int Hits(const std::string& path) const;

private:
    void Serve();
    void Answer(int client);

    mutable std::mutex mutex_;  // routes_ and hits_, shared with the server thread
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> isStopping_{false};
    std::thread thread_;
};

}  // namespace plimble::testing
