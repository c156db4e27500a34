/*
 * Answers HTTP requests on the loopback address from a table of routes, some of which misbehave:
 * they stay silent, drip the body or hang up. The constructor starts an accepting thread, which
 * gives each connection a thread of its own to read the path, count it and play out its route. Hit
 * counts are shared under a mutex, and a stop flag, checked between short waits, lets the
 * destructor join the threads.
 */
#include "faults/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace plimble::testing {

namespace {

constexpr int kBacklog = 16;
constexpr int kPollMilliseconds = 10;    // how soon a thread notices the server stopping
constexpr int kHeadMilliseconds = 2000;  // a client that sends no whole head by then is dropped
constexpr int kDripMilliseconds = 1000;  // between two bytes of a dripped body
constexpr size_t kHeadLimit = 16 * 1024;  // bytes

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a client that has gone into a false result; without it SIGPIPE could end the whole
// process.
bool SendAll(int client, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The path of the request line, once the whole head has arrived; "" if it never does.
std::string ReadPath(int client) {
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHeadMilliseconds);
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kHeadLimit &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, kPollMilliseconds) <= 0) continue;
        char buffer[1024];
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
        // No request line begins so (a TLS greeting does): it is answered at once.
        if (!std::isupper(static_cast<unsigned char>(head[0]))) break;
    }
    // The path lies between the first two spaces: in "GET /a HTTP/1.1" they are at 3 and 6, which
    // gives "/a".
    const size_t start = head.find(' ');
    const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    return end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
}

}  // namespace

FaultServer::FaultServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the kernel picks a free one; getsockname then reads it back for
    // Url.
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, kBacklog) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the fault server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

FaultServer::~FaultServer() {
    isStopping_ = true;
    // The accepting thread is joined first, so connections_ can no longer grow while it is walked.
    thread_.join();
    for (std::thread& connection : connections_) connection.join();
    close(listener_);
}

std::string FaultServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FaultServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void FaultServer::Serve() {
    while (!isStopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, client] { Respond(client); });
    }
}

// Sleeps in short slices so that a stop cuts a long wait short; false means the server is
// stopping.
bool FaultServer::Pause(int milliseconds) const {
    for (int waited = 0; waited < milliseconds && !isStopping_; waited += kPollMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    return !isStopping_;
}

void FaultServer::Respond(int client) {
    const std::string path = ReadPath(client);
    Route route = Answer(404, "<html><body>Not Found</body></html>");
    {
        // The route is copied under the lock, so a slow answer never holds up Hits or another
        // connection.
        std::lock_guard lock(mutex_);
        ++hits_[path];
        if (const auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    // route.headers goes in as it is, so each header in it must bring its own "\r\n".
    const std::string head = "HTTP/1.1 " + std::to_string(route.status) + " Test\r\n" + route.headers +
                             "Connection: close\r\nContent-Length: " + std::to_string(route.body.size()) + "\r\n\r\n";
    switch (route.manner) {
    case Manner::Answer:
        SendAll(client, head + route.body);
        break;
    case Manner::Silent:
        while (Pause(kPollMilliseconds)) {}
        break;
    case Manner::Drip:
        // The head promises the full body length, so the client keeps waiting for bytes that come
        // one a second.
        if (!SendAll(client, head)) break;
        for (char byte : route.body)
            if (!Pause(kDripMilliseconds) || !SendAll(client, std::string(1, byte))) break;
        break;
    case Manner::HangUp:
        break;
    }
    close(client);
}

}  // namespace plimble::testing
