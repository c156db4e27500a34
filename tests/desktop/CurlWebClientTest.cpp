// The desktop web client against a loopback server started by each test: responses and
// decoded pictures, error statuses, time-outs that never hold up a frame, body caps,
// redirects and schemes, and file addresses confined to the data folder.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CurlWebClient.h"
#include "platform/core/World.h"
#include "testing/PollUntil.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::PollUntil;

// An HTTP server on 127.0.0.1, on a port the system picks, serving one connection at a time
// on its own thread. Each path answers as its route says; a silent route accepts the
// connection and never answers. It stops, and closes every connection, when it goes.
class LoopbackServer {
public:
    // Describes one answer. The factories below start from these defaults and change what their
    // kind needs, so a test names the behaviour it wants and not a row of flags.
    struct Route {
        int status = 200;
        std::string body;
        std::string headers;           // extra header lines, each ending in "\r\n"
        bool isLengthDeclared = true;  // otherwise the body ends when the connection closes
        bool isSilent = false;

        static Route Answer(int status, std::string body) {
            Route r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        // Without a declared length the client cannot know the size in advance and has to count
        // the bytes as they arrive.
        static Route Streamed(std::string body) {
            Route r = Answer(200, std::move(body));
            r.isLengthDeclared = false;
            return r;
        }
        // The location goes into the header as given, so it may be a path on this server or a full
        // address with another scheme.
        static Route Redirect(const std::string& location) {
            Route r = Answer(302, "");
            r.headers = "Location: " + location + "\r\n";
            return r;
        }
        static Route Silent() {
            Route r;
            r.isSilent = true;
            return r;
        }
    };

    // Sets up the socket completely before the thread starts. Once the constructor returns, the
    // port is known and connections queue in the backlog, so a test can send requests at once
    // without waiting for the thread.
    explicit LoopbackServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port, which lets several servers exist at once.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        // The steps run in this order and stop at the first failure. The final getsockname
        // overwrites the address with the port that was picked, which is read just below.
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, kBacklog) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the loopback server cannot listen");
        port_ = ntohs(address.sin_port);
        // Started last, since Serve uses the listener and the routes from its first moment.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop, the join waits until the thread has let go of the
    // sockets and of the silent list, and only then are they closed.
    ~LoopbackServer() {
        isStopping_ = true;
        thread_.join();
        for (int client : silentClients_) close(client);
        close(listener_);
    }
    // The thread holds a pointer to this object, and the object owns its sockets, so a copy would
    // be wrong on both counts.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static constexpr int kBacklog = 8;
    // Bounds each wait, so that an idle server notices the stop flag within about 10 ms.
    static constexpr int kPollMilliseconds = 10;
    static constexpr int kReadMilliseconds = 2000;  // for a request's head
    static constexpr size_t kHeadLimit = 16 * 1024;  // bytes

    // Accepts and answers in turn on one thread. The wait is a short poll and not a blocking
    // accept, which would keep the destructor's join waiting for a connection that may not come.
    void Serve() {
        while (!isStopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // Zero is a time-out and a negative result an error; both go back to look at the stop
            // flag.
            if (poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
            int client = accept(listener_, nullptr, nullptr);
            if (client >= 0) Answer(client);
        }
    }

    // Takes over the client socket: it is either closed here after the answer or kept in the
    // silent list for the destructor to close.
    void Answer(int client) {
        // The request is read even for a silent route, because the path decides which route
        // applies. A head that never became complete enough gives an empty path, which normally
        // matches no route and ends as a 404.
        const Route* route = FindRoute(ReadPath(client));
        if (route && route->isSilent) {
            // The connection has to stay open. Closing it would end the request at once, and the
            // client's time-out would not be tested.
            silentClients_.push_back(client);
            return;
        }
        // A named local, because the reference below may be bound to it until the answer has been
        // sent.
        const Route missing = Route::Answer(404, "<h1>Not Found</h1>");
        const Route& answer = route ? *route : missing;
        std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " Test\r\n" + answer.headers +
                               "Connection: close\r\n";
        // When no length is sent, the close at the end of this method marks the end of the body.
        if (answer.isLengthDeclared) response += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        response += "\r\n" + answer.body;
        timeval sendLimit{2, 0};  // seconds: a client that stops reading ends the answer
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
        // A send may take just part of a large body, such as the one over 8 MiB, so the loop
        // continues from the bytes already accepted.
        for (size_t sent = 0; sent < response.size();) {
            // MSG_NOSIGNAL turns a write to a connection the client has closed into an error
            // result. Without it, SIGPIPE would by default end the whole test process, and clients
            // do hang up early here when a body is over the cap.
            ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(client);
    }

    // The path of the request line, once the whole head has arrived.
    static std::string ReadPath(int client) {
        std::string head;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kReadMilliseconds);
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < kHeadLimit && Clock::now() < deadline) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, kPollMilliseconds) <= 0) continue;
            char buffer[1024];
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        // The path lies between the first two spaces. For "GET /list.txt HTTP/1.1" they are at 3
        // and 13, which gives 9 characters from position 4. A query stays part of the path, so a
        // route would have to include it to match.
        const size_t start = head.find(' ');
        const size_t end = head.find(' ', start + 1);
        return start == std::string::npos || end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
    }

    // The pointer leads into the route map, which is not changed after construction, so it stays
    // valid and the server thread can read it without a lock.
    const Route* FindRoute(const std::string& path) const {
        auto it = routes_.find(path);
        return it == routes_.end() ? nullptr : &it->second;
    }

    std::map<std::string, Route> routes_;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the test's thread sets it while the server thread reads it.
    std::atomic<bool> isStopping_{false};
    std::vector<int> silentClients_;  // touched by the server thread until it is joined
    // Declared last so that the members the thread uses are initialised before it.
    std::thread thread_;
};

// A small picture in memory: 2 x 2 for PNG (red, green over blue, half-clear white) and
// 8 x 8 orange for JPEG, which only keeps colours approximately.
std::string EncodePicture(bool isPng) {
    const int size = isPng ? 2 : 8;
    // RGBA32 fixes the order of the bytes in memory as red, green, blue, alpha on either byte
    // order, which lets the pixels be copied in as plain bytes.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    if (!surface) throw std::runtime_error(SDL_GetError());
    const uint8_t png[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    for (int y = 0; y < size; ++y) {
        // Rows are found by the pitch, since SDL may pad a row beyond its 4 bytes per pixel.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            const uint8_t orange[4] = {255, 128, 0, 255};
            // Four bytes per pixel, two pixels per row: x = 1, y = 1 starts at (2 + 1) * 4 = 12,
            // the half-clear white.
            std::memcpy(row + x * 4, isPng ? png + (y * 2 + x) * 4 : orange, 4);
        }
    }
    // A fixed 64 KiB, ample for pictures this small; the memory stream cannot grow it.
    std::vector<char> buffer(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 after the stream tells SDL_image not to close it, because its position is still
    // needed. The 95 is the JPEG quality, high so that the colours stay close.
    const int saved = isPng ? IMG_SavePNG_RW(surface.get(), rw, 0) : IMG_SaveJPG_RW(surface.get(), rw, 0, 95);
    // The write position is the encoded length; it has to be taken before the stream is closed.
    const auto length = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (saved != 0 || length <= 0) throw std::runtime_error("cannot encode the test picture");
    // Built from pointer and length, because an encoded picture contains zero bytes that would cut
    // a C string short.
    return {buffer.data(), static_cast<size_t>(length)};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives each test a data folder one level inside its scratch folder, so that files can also be
// placed outside the data folder yet still be cleaned up.
class CurlWebClientTest : public ::testing::Test {
protected:
    CurlWebClientTest() { fs::create_directories(dataFolder); }

    // Polls as the frame loop does, a moment apart, until every request is done (or the
    // patience of a test runs out). Returns the longest single poll.
    static Clock::duration PollUntilDone(CurlWebClient& web, const std::vector<std::shared_ptr<WebRequest>>& requests) {
        Clock::duration longest{};
        PollUntil([&] {
            const auto start = Clock::now();
            web.Poll();
            longest = std::max(longest, Clock::now() - start);
            // Looked at after the poll, so requests that finish in it end the loop straight away.
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); });
        });
        return longest;
    }
    static void PollUntilDone(CurlWebClient& web, const std::shared_ptr<WebRequest>& request) {
        // The explicit vector selects the overload above; the duration is dropped because these
        // callers have no use for it.
        PollUntilDone(web, std::vector{request});
    }

    [[nodiscard]] std::vector<std::string> LogLines() {
        std::vector<std::string> messages;
        // Drops the time before the first space, so that "0.500 [web] GET ..." compares as "[web]
        // GET ...". A line without a space is kept whole, since npos + 1 wraps to 0.
        for (const auto& line : world.GetLog().Lines()) messages.push_back(line.substr(line.find(' ') + 1));
        return messages;
    }

    World world;  // collects the client's log lines
    // The order of these three members matters: scratch refers into the folder, and the data
    // folder's path is made from scratch.
    testing::ScratchFolder folder;
    const fs::path& scratch = folder.Folder();
    const fs::path dataFolder = scratch / "data";
};

TEST_F(CurlWebClientTest, TextAndPicturesArriveAndPicturesDecode) {
    const std::string png = EncodePicture(true);
    const std::string jpeg = EncodePicture(false);
    LoopbackServer server({{"/list.txt", LoopbackServer::Route::Answer(200, "12;abc")},
                           {"/abc.png", LoopbackServer::Route::Answer(200, png)},
                           {"/abc.jpg", LoopbackServer::Route::Answer(200, jpeg)}});
    // Declared after the server, so the client goes first and its connections end before the
    // server is joined.
    CurlWebClient web(dataFolder.string());

    auto text = web.Get(server.Url("/list.txt"));
    auto pngPicture = web.Get(server.Url("/abc.png"), WebRequestKind::Picture);
    auto jpegPicture = web.Get(server.Url("/abc.jpg"), WebRequestKind::Picture);
    // The three requests are under way together, although the server answers them one by one.
    PollUntilDone(web, {text, pngPicture, jpegPicture});

    ASSERT_TRUE(text->IsDone());
    EXPECT_FALSE(text->NetworkError());
    EXPECT_EQ(text->Status(), 200);
    EXPECT_EQ(text->Text(), "12;abc");

    ASSERT_TRUE(pngPicture->IsDone());
    ASSERT_NE(pngPicture->Picture(), nullptr) << pngPicture->Error();
    // The bytes as received are kept beside the decoded picture.
    EXPECT_EQ(pngPicture->Bytes(), png);
    EXPECT_EQ(pngPicture->Picture()->width, 2);
    EXPECT_EQ(pngPicture->Picture()->height, 2);
    // RGBA, top row first: red, green, then blue, half-clear white.
    EXPECT_EQ(pngPicture->Picture()->rgba,
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));

    ASSERT_TRUE(jpegPicture->IsDone());
    ASSERT_NE(jpegPicture->Picture(), nullptr) << jpegPicture->Error();
    const Texture& decoded = *jpegPicture->Picture();
    ASSERT_EQ(decoded.width, 8);
    ASSERT_EQ(decoded.height, 8);
    // Stops the test before the first pixel is indexed in a buffer that might be too small.
    ASSERT_EQ(decoded.rgba.size(), 8u * 8u * 4u);
    // JPEG is lossy, so the colours may be off by up to 8. It has no alpha, so that channel must
    // come out fully opaque.
    EXPECT_NEAR(decoded.rgba[0], 255, 8);
    EXPECT_NEAR(decoded.rgba[1], 128, 8);
    EXPECT_NEAR(decoded.rgba[2], 0, 8);
    EXPECT_EQ(decoded.rgba[3], 255);

    // Successful requests leave no line in the log.
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(CurlWebClientTest, ErrorStatusesAndUndecodableBodiesAreResponses) {
    LoopbackServer server({{"/page.png", LoopbackServer::Route::Answer(200, "<html>not a picture</html>")}});
    CurlWebClient web(dataFolder.string());

    // Neither missing path has a route, so the server answers both with its 404 page.
    auto missingText = web.Get(server.Url("/missing.txt"));
    auto missingPicture = web.Get(server.Url("/missing.png"), WebRequestKind::Picture);
    auto page = web.Get(server.Url("/page.png"), WebRequestKind::Picture);
    PollUntilDone(web, {missingText, missingPicture, page});

    ASSERT_TRUE(missingText->IsDone());
    // A status of 404 is an HTTP error but not a network error: the server was reached, and its
    // body is delivered with it.
    EXPECT_FALSE(missingText->NetworkError());
    EXPECT_TRUE(missingText->HttpError());
    EXPECT_EQ(missingText->Status(), 404);
    EXPECT_EQ(missingText->Text(), "<h1>Not Found</h1>");

    ASSERT_TRUE(missingPicture->IsDone());
    EXPECT_FALSE(missingPicture->NetworkError());
    EXPECT_EQ(missingPicture->Status(), 404);
    EXPECT_EQ(missingPicture->Picture(), nullptr);
    // The HTML body of the 404 is tried as a picture too, so the error speaks of the format and
    // not of the status.
    EXPECT_EQ(missingPicture->Error(), server.Url("/missing.png") + " is not a picture: neither PNG nor JPEG");

    ASSERT_TRUE(page->IsDone());
    EXPECT_FALSE(page->NetworkError());
    EXPECT_EQ(page->Status(), 200);
    EXPECT_EQ(page->Picture(), nullptr);
    // A body that does not decode is still delivered as it came.
    EXPECT_EQ(page->Bytes(), "<html>not a picture</html>");
    EXPECT_FALSE(page->Error().empty());
}

TEST_F(CurlWebClientTest, SilentServerTimesOutWithoutHoldingUpAFrame) {
    LoopbackServer server({{"/silent.txt", LoopbackServer::Route::Silent()}});
    // Connecting on the loopback succeeds at once, so the total time-out of 500 ms is the one that
    // ends this request.
    CurlWebClient web(dataFolder.string(), /*connectTimeout=*/2000ms, /*totalTimeout=*/500ms);

    const auto start = Clock::now();
    auto request = web.Get(server.Url("/silent.txt"));
    // The vector is written out to pick the overload that returns the longest poll.
    const auto longestPoll = PollUntilDone(web, std::vector{request});
    const auto waited = Clock::now() - start;

    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->NetworkError());
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(request->Error().empty());
    // Slightly under the 500 ms, so that a time-out measured a little early does not fail the
    // test.
    EXPECT_GE(waited, 450ms);
    // A poll that waited on the network would take the whole timeout; this leaves room for a
    // busy machine's scheduling.
    EXPECT_LT(longestPoll, 100ms);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"[web] GET " + server.Url("/silent.txt") + " timed out after 0.5 s"});
}

// A headless run's client: whatever a frame sent, the next poll completes, however slowly
// the network answers, so the same run logs the same lines at the same game times.
TEST_F(CurlWebClientTest, AtNextPollEveryRequestSentEndsInThatPoll) {
    // One poll has to finish three requests of different kinds: a text, a picture that must also
    // be decoded, and one that can end only by its time-out.
    const std::string png = EncodePicture(true);
    LoopbackServer server({{"/list.txt", LoopbackServer::Route::Answer(200, "12;abc")},
                           {"/abc.png", LoopbackServer::Route::Answer(200, png)},
                           {"/silent.txt", LoopbackServer::Route::Silent()}});
    CurlWebClient web(dataFolder.string(), 2000ms, 300ms, CurlWebClient::Completion::AtNextPoll);

    auto text = web.Get(server.Url("/list.txt"));
    auto picture = web.Get(server.Url("/abc.png"), WebRequestKind::Picture);
    auto silent = web.Get(server.Url("/silent.txt"));
    // A single call and no loop: waiting inside the poll is exactly what this mode is for.
    web.Poll();

    ASSERT_TRUE(text->IsDone());
    EXPECT_EQ(text->Text(), "12;abc");
    ASSERT_TRUE(picture->IsDone());
    EXPECT_NE(picture->Picture(), nullptr) << picture->Error();
    ASSERT_TRUE(silent->IsDone());
    EXPECT_TRUE(silent->NetworkError());
    // The 300 ms time-out of the silent request is the sole line; the other two succeeded.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"[web] GET " + server.Url("/silent.txt") + " timed out after 0.3 s"});

    // A request let go before the poll is not waited for: with a long timeout, so that a wait
    // stands out from a busy machine's scheduling.
    CurlWebClient patient(dataFolder.string(), 2000ms, 5000ms, CurlWebClient::Completion::AtNextPoll);
    // The returned pointer is dropped in the same statement, so nobody holds the request when the
    // poll comes.
    patient.Get(server.Url("/silent.txt"));
    const auto start = Clock::now();
    patient.Poll();
    // A poll that waited for the abandoned request would take about 5 s.
    EXPECT_LT(Clock::now() - start, 1s);
}

// Checks both sides of the boundary: a body of exactly the limit is delivered, and one byte more
// is refused, whether the length was declared beforehand or the excess shows up only while
// reading.
TEST_F(CurlWebClientTest, BodiesOverTheCapEndAsNetworkErrors) {
    struct Case {
        const char* path;
        WebRequestKind kind;
        size_t size;  // bytes
        bool isLengthDeclared;
        const char* refusal;  // null when the body is delivered
    };
    const Case cases[] = {
        {"/exact.txt", WebRequestKind::Text, CurlWebClient::kTextLimit, true, nullptr},
        {"/declared.txt", WebRequestKind::Text, CurlWebClient::kTextLimit + 1, true, " is larger than 64 KiB"},
        {"/streamed.txt", WebRequestKind::Text, CurlWebClient::kTextLimit + 1, false, " is larger than 64 KiB"},
        {"/streamed.png", WebRequestKind::Picture, CurlWebClient::kPictureLimit + 1, false, " is larger than 8 MiB"},
    };
    std::map<std::string, LoopbackServer::Route> routes;
    for (const Case& c : cases) {
        std::string body(c.size, 'x');
        // The body is plain filler, even for the picture, because the size ends the request before
        // decoding matters.
        routes[c.path] = c.isLengthDeclared ? LoopbackServer::Route::Answer(200, body) : LoopbackServer::Route::Streamed(body);
    }
    LoopbackServer server(routes);
    CurlWebClient web(dataFolder.string());

    std::vector<std::string> expectedLog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = server.Url(c.path);
        auto request = web.Get(url, c.kind);
        // Finished one at a time, so the log lines come in the order of the cases and can be
        // compared as a whole at the end.
        PollUntilDone(web, request);
        ASSERT_TRUE(request->IsDone());
        if (!c.refusal) {
            EXPECT_FALSE(request->NetworkError());
            EXPECT_EQ(request->Text().size(), c.size);
            continue;
        }
        EXPECT_TRUE(request->NetworkError());
        EXPECT_EQ(request->Error(), url + c.refusal);
        // The part that arrived before the cap is not handed out.
        EXPECT_TRUE(request->Text().empty());
        expectedLog.push_back("[web] GET " + url + c.refusal);
    }
    EXPECT_EQ(LogLines(), expectedLog);
}

// Tries redirects, other schemes, an address without a scheme and a dead port. A refused or failed
// request has to end as a network error with status 0 and a log line.
TEST_F(CurlWebClientTest, OnlyHttpAndHttpsReachTheNetworkRedirectsIncluded) {
    // Placed inside the data folder, where a direct file address would be readable. The redirect
    // to it must still fail, so a web server cannot lead the client to local files.
    const std::string cachedFile = (dataFolder / "list.txt").string();
    WriteFile(cachedFile, "cached");
    LoopbackServer server({
        {"/list.txt", LoopbackServer::Route::Answer(200, "12;abc")},
        {"/hop.txt", LoopbackServer::Route::Redirect("/list.txt")},
        {"/to-file.txt", LoopbackServer::Route::Redirect("file://" + cachedFile)},
        {"/loop.txt", LoopbackServer::Route::Redirect("/loop.txt")},
    });
    // The server is gone when the lambda returns, which leaves an address whose port nobody
    // listens on.
    const std::string closedPort = [] {
        LoopbackServer closed({});
        return closed.Url("/list.txt");
    }();
    CurlWebClient web(dataFolder.string());

    struct Case {
        std::string url;
        const char* text;     // the body, when the request is to succeed
        const char* refusal;  // "<url><refusal>", when the client refuses it itself
    };
    // Kept in a named string because the cases store pointers into it.
    const std::string onlyWeb = " is refused: only http and https addresses are fetched";
    const Case cases[] = {
        {server.Url("/hop.txt"), "12;abc", nullptr},
        {"HTTP" + server.Url("/list.txt").substr(4), "12;abc", nullptr},
        {server.Url("/to-file.txt"), nullptr, nullptr},
        {server.Url("/loop.txt"), nullptr, nullptr},
        {closedPort, nullptr, nullptr},
        {"ftp" + server.Url("/list.txt").substr(4), nullptr, onlyWeb.c_str()},
        {"market://details?id=abc", nullptr, onlyWeb.c_str()},
        {server.Url("/list.txt").substr(7), nullptr, onlyWeb.c_str()},
        {server.Url("/list.txt?\u202Etxt.exe"), nullptr, " is refused: it holds a direction control (U+202E)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = web.Get(c.url);
        PollUntilDone(web, request);
        ASSERT_TRUE(request->IsDone());
        if (c.text) {
            EXPECT_FALSE(request->NetworkError()) << request->Error();
            EXPECT_EQ(request->Status(), 200);
            EXPECT_EQ(request->Text(), c.text);
            continue;
        }
        EXPECT_TRUE(request->NetworkError());
        EXPECT_EQ(request->Status(), 0);
        // Catches a redirect that was followed into the local file.
        EXPECT_NE(request->Text(), "cached");
        // The wording is fixed only for the client's own refusals; for failures on the network it
        // is enough that there is some error.
        if (c.refusal) EXPECT_EQ(request->Error(), c.url + c.refusal);
        else EXPECT_FALSE(request->Error().empty());
        const auto lines = LogLines();
        EXPECT_TRUE(!lines.empty() && lines.back().starts_with("[web] GET " + c.url + " "));
    }
}

// Plants files inside, beside and outside the data folder, and a link from inside to outside, then
// checks which addresses reach a file. What counts is where the path really ends, not how it is
// spelt.
TEST_F(CurlWebClientTest, FileAddressesAreReadOnlyInsideTheDataFolder) {
    const std::string png = EncodePicture(true);
    WriteFile(dataFolder / "abc.png", png);
    WriteFile(dataFolder / "cache" / "list.txt", "12;abc");
    WriteFile(scratch / "secret.txt", "secret");
    // The folder's name begins with "data", so a check that merely compared the start of the path
    // as text would take it for the data folder.
    WriteFile(scratch / "data-other" / "secret.txt", "secret");
    fs::create_symlink(scratch / "secret.txt", dataFolder / "link.txt");
    CurlWebClient web(dataFolder.string());

    const std::string data = "file://" + dataFolder.string();
    auto picture = web.Get(data + "/abc.png", WebRequestKind::Picture);
    // The dots resolve to cache/list.txt, which is still inside, so this spelling is accepted.
    auto text = web.Get(data + "/./cache/../cache/list.txt");
    EXPECT_FALSE(picture->IsDone());  // answered at a later poll, never inside Get
    web.Poll();
    // A text file is complete after one poll, whereas the picture is given further polls to finish
    // decoding.
    EXPECT_TRUE(text->IsDone());
    PollUntilDone(web, picture);
    ASSERT_TRUE(picture->IsDone());
    ASSERT_NE(picture->Picture(), nullptr) << picture->Error();
    EXPECT_EQ(picture->Picture()->width, 2);
    EXPECT_EQ(picture->Bytes(), png);
    EXPECT_EQ(text->Status(), 200);
    EXPECT_EQ(text->Text(), "12;abc");

    const std::string outside = " is refused: file addresses are read only inside the data folder";
    struct Case {
        std::string url;
        std::string error;  // after the address
    };
    const Case cases[] = {
        {data + "/../secret.txt", outside},
        {"file://" + (scratch / "secret.txt").string(), outside},
        {"file://" + (scratch / "data-other" / "secret.txt").string(), outside},
        {data + "/link.txt", outside},
        {data, outside},
        {"file:///etc/hostname", outside},
        {"file://", outside},
        {data + "/missing.png", " cannot be read: no such file"},
        {data + "/cache", " cannot be read: not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = web.Get(c.url);
        // One poll is enough for each of these, as none of them involves the network or a decoder.
        web.Poll();
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->NetworkError());
        EXPECT_EQ(request->Error(), c.url + c.error);
        EXPECT_EQ(request->Text(), "");
        const auto lines = LogLines();
        // Compared in full, so the log gives the same address and reason as the request's error.
        EXPECT_TRUE(!lines.empty() && lines.back() == "[web] GET " + c.url + c.error);
    }
}

// Dropping the last pointer to a request is how a caller cancels it. The test covers one that is
// waiting on the network and one that was already going to be refused.
TEST_F(CurlWebClientTest, AbandonedRequestIsLetGoAtTheNextPoll) {
    LoopbackServer server({{"/silent.txt", LoopbackServer::Route::Silent()}});
    CurlWebClient web(dataFolder.string());

    auto request = web.Get(server.Url("/silent.txt"));
    // A missing local file ends quickly, so its completion shows that the client has been polled
    // while the silent request is still waiting.
    auto local = web.Get("file://" + (dataFolder / "missing.txt").string());
    EXPECT_TRUE(PollUntil([&] {
        web.Poll();
        return local->IsDone();
    }));
    // The finished local request no longer counts, although the test still holds it.
    EXPECT_EQ(web.PendingCount(), 1u);
    request.reset();
    web.Poll();
    EXPECT_EQ(web.PendingCount(), 0u);

    auto dropped = web.Get("market://details?id=abc");
    // Let go before any poll could report the refusal, which would otherwise add a line to the
    // log.
    dropped.reset();
    const size_t linesBefore = LogLines().size();
    web.Poll();
    EXPECT_EQ(LogLines().size(), linesBefore);  // nobody asks any more: nothing to report
}

}  // namespace
}  // namespace plimble
