/*
 * Serves scripted HTTP responses over a real socket. The constructor binds and listens before it
 * starts the thread, so Url has its port and clients can connect as soon as it returns. The thread
 * then takes one connection at a time: it reads the request head, counts the path, and sends the
 * route's response. Tests may call SetRoute and Hits meanwhile, as the mutex guards both maps.
 */
#include "testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace plimble::testing {

namespace {
constexpr int kAcceptPollMilliseconds = 10;  // how soon the thread notices it must stop
constexpr int kReadMilliseconds = 2000;      // a client that sends nothing for this long is dropped
}  // namespace

LoopbackServer::LoopbackServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at zero so that bind picks a free one; getsockname writes the chosen port
    // back into the address.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the loopback server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The flag must be set before the join, or Serve would never return. The listener is closed
    // last because the thread polls it until then.
    isStopping_ = true;
    thread_.join();
    close(listener_);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::SetRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackServer::Serve() {
    while (!isStopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, kAcceptPollMilliseconds) <= 0) continue;
        if (int client = accept(listener_, nullptr, nullptr); client >= 0) Answer(client);
    }
}

void LoopbackServer::Answer(int client) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, kReadMilliseconds) <= 0) break;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /ads/list.txt HTTP/1.1" the first space is at 3, so the path starts at 4 and runs
    // 13 characters to the space at 17. With no space, npos + 1 wraps to 0 and the whole head
    // becomes the path.
    const size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);
    Route route{404, "Not Found"};
    {
        std::lock_guard lock(mutex_);
        // Counted before anything is sent, so a client holding its response already finds it in
        // Hits. The route is copied so the lock is not held while sending.
        ++hits_[path];
        if (const auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    const std::string response = "HTTP/1.1 " + std::to_string(route.status) +
                                 " Test\r\nConnection: close\r\nContent-Length: " + std::to_string(route.body.size()) +
                                 "\r\n\r\n" + route.body;
    // One send may take only part of the response. MSG_NOSIGNAL makes a closed connection an error
    // here instead of a signal that would end the process.
    for (size_t sent = 0; sent < response.size();) {
        const ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    close(client);
}

}  // namespace plimble::testing
