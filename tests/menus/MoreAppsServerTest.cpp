// The more-apps list file fetched by the desktop web client from a loopback server of the
// test's own: a link ending in a line break is taken with it, a script address is not.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CurlWebClient.h"
#include "menus/HomeRig.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "testing/PollUntil.h"

namespace plimble {
namespace {

using testing::HomeRig;

// Answers each path of `files` with 200 and its body, any other with 404, one connection at
// a time on its own thread, on a port the system picks on 127.0.0.1.
class FileServer {
public:
    // The port is left at zero by the empty braces, which lets bind pick a free one; getsockname
    // then writes the real number back into the same address for Url to use. The socket is already
    // listening when the constructor returns, so a request made at once waits in the queue instead
    // of being refused.
    explicit FileServer(std::map<std::string, std::string> files) : files_(std::move(files)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the loopback server cannot listen");
        port_ = ntohs(address.sin_port);
        // Started last, because Serve reads the listener, the files and the flag from its own
        // thread as soon as it runs.
        thread_ = std::thread([this] { Serve(); });
    }
    // Serve looks at the flag after each poll or answer, so an idle server ends within about 10
    // ms. The join comes before the close, or the thread could still poll a descriptor that is
    // gone.
    ~FileServer() {
        isStopping_ = true;
        thread_.join();
        close(listener_);
    }
    // A copy would share one descriptor and close it twice, and the running thread keeps a pointer
    // to this very object.
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!isStopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // A short wait instead of a blocking accept, so the stop flag is seen even when no
            // client ever comes.
            if (poll(&waiting, 1, 10) <= 0) continue;
            if (int client = accept(listener_, nullptr, nullptr); client >= 0) Answer(client);
        }
    }
    // Reads up to the blank line that ends the request head, then takes the path between the first
    // two spaces: "GET /MoreAppsLink/good.txt HTTP/1.1" gives "/MoreAppsLink/good.txt".
    void Answer(int client) {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{client, POLLIN, 0};
            // A client silent for two seconds is answered with what has come so far. With nothing
            // read the path is empty, which no file here has, so the answer is 404.
            if (poll(&readable, 1, 2000) <= 0) break;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        const size_t start = head.find(' ') + 1;
        const auto file = files_.find(head.substr(start, head.find(' ', start) - start));
        const std::string body = file == files_.end() ? "Not Found" : file->second;
        // The length counts each byte of the body, line break included: the good link is sent with
        // 44, its last byte being the break the test looks for.
        const std::string response = std::string("HTTP/1.1 ") + (file == files_.end() ? "404" : "200") +
                                     " Test\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\n\r\n" + body;
        for (size_t sent = 0; sent < response.size();) {
            // One send may take just part of the response, so the loop goes on from the count
            // sent. The flag turns a client that has hung up into an error return, where a signal
            // would end the test program.
            const ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(client);
    }

    std::map<std::string, std::string> files_;
    int listener_ = -1;
    int port_ = 0;
    // Written by the test's thread and read by the server's.
    std::atomic<bool> isStopping_{false};
    std::thread thread_;
};

// Runs frames, a moment apart, until `done` holds (or the patience of a test runs out).
bool RunUntil(HomeRig& rig, const std::function<bool()>& done) {
    return testing::PollUntil([&] {
        if (done()) return true;
        rig.t.Frame();
        return done();
    });
}

TEST(MoreAppsServer, TheLinkIsTakenWithItsLineBreakAndAScriptAddressIsNot) {
    const std::string link = "market://details?id=com.plimble.zoo.sticker\n";
    // Declared before the rig and so destroyed after it: the port answers for as long as the
    // client in the rig can ask.
    FileServer server({{"/MoreAppsLink/good.txt", link}, {"/MoreAppsLink/bad.txt", "javascript:alert(1)"}});

    HomeRig rig;
    Services& services = rig.t->GetServices();
    // The real client and the list address are put in place before the start, since each start of
    // the home screen does the fetching.
    services.web = std::make_unique<CurlWebClient>(services.dataFolder->Path());
    services.settings->Set("moreAppsListUrl", server.Url("/MoreAppsLink/good.txt"));
    SceneManagerHome& home = rig.StartHome();
    ASSERT_TRUE(RunUntil(rig, [&] { return home.MoreAppsLink() == link; }));
    home.MoreAppsButtonClick();
    EXPECT_EQ(rig.urls->opened, std::vector<std::string>{link});

    rig.LeaveHome();
    rig.urls->opened.clear();
    services.settings->Set("moreAppsListUrl", server.Url("/MoreAppsLink/bad.txt"));
    SceneManagerHome& next = rig.StartHome();
    // The default link stands both before and after a refused body, so the link cannot show that
    // the answer has come; the log line can.
    ASSERT_TRUE(RunUntil(rig, [&] { return rig.Logged("More apps link not used: it is not an http, https or market address"); }));
    next.MoreAppsButtonClick();
    EXPECT_EQ(rig.urls->opened,
              std::vector<std::string>{rig.Setting("publisherSearchDeepLinkForm") + rig.Setting("publisherName")});
}

}  // namespace
}  // namespace plimble
