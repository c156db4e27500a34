// Every web request the game makes (the more-apps text, the in-house ad list file, the ad
// picture) against a server that fails it in each way a network fails, in a running game
// with the desktop web client: the right log lines, nothing wrong kept (the more-apps link,
// the record, the picture cache), and no frame longer than 20 ms of wall time meanwhile
// (kLongestFrame).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdInHouse.h"
#include "core/GameManager.h"
#include "core/NrbfFixtures.h"
#include "core/nrbf/GameDataNrbf.h"
#include "desktop/CurlWebClient.h"
#include "faults/FaultServer.h"
#include "faults/LinePattern.h"
#include "faults/PacedGame.h"
#include "menus/SceneManagerHome.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FaultServer;
using testing::MatchesPattern;
using testing::kLongestFrame;
using testing::PacedGame;

// Short enough to keep the tests quick; the client's own defaults are tested beside it.
constexpr auto kTimeout = 1500ms;
constexpr const char* kMoreApps = "/MoreAppsLink/zarnook.txt";
constexpr const char* kFolder = "/AdManager/";
constexpr const char* kServedLink = "market://details?id=com.plimble.served";
constexpr const char* kDefaultLink = "market://search?q=pub:Vorteka";

// A `width` x `height` PNG of one colour.
std::string EncodePng(int width, int height) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    if (!surface) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 200, 60, 255));
    std::vector<char> buffer(static_cast<size_t>(width) * static_cast<size_t>(height) + 64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int saved = IMG_SavePNG_RW(surface.get(), rw, 0);
    const auto length = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (saved != 0 || length <= 0) throw std::runtime_error("cannot encode the test picture");
    return {buffer.data(), static_cast<size_t>(length)};
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return BigEndian(static_cast<uint32_t>(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// A PNG head that claims `width` x `height` pixels of RGBA, over a few bytes of pixel data:
// small to send, huge once decoded.
std::string ClaimedPng(uint32_t width, uint32_t height) {
    const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string pixels("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);  // zlib: one zero byte
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", pixels) + Chunk("IEND", "");
}

// A JPEG head, its frame claiming `width` x `height` pixels, before a scan of nothing.
std::string ClaimedJpeg(uint16_t width, uint16_t height) {
    auto twoBytes = [](uint16_t value) { return std::string{static_cast<char>(value >> 8), static_cast<char>(value)}; };
    const std::string frame = std::string("\x08", 1) + twoBytes(height) + twoBytes(width) +
                              std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    const std::string scan("\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00", 10);
    return std::string("\xff\xd8\xff\xc0", 4) + twoBytes(static_cast<uint16_t>(frame.size() + 2)) + frame +
           std::string("\xff\xda", 2) + twoBytes(static_cast<uint16_t>(scan.size() + 2)) + scan + std::string("\xff\xd9", 2);
}

enum class Request { MoreApps, List, Picture };

struct NetworkCase {
    const char* name;
    Request request;  // the one that fails
    FaultServer::Route route;
    // The log's lines in order, "[engine]" and ad-adapter lines aside; "*" stands for any text.
    std::vector<std::string> lines;
    bool isReady = false;  // GameManager.isInHouseAdReady at the end
};

void PrintTo(const NetworkCase& c, std::ostream* out) { *out << c.name; }

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Memory for the scratch folder where there is some: a save flushes the record to the disk
// on the main thread, and the disk's time is not the network's (the data folder's faults
// have tests of their own).
fs::path MemoryOrTemporaryFolder() {
    std::error_code ec;
    const fs::path memory = "/dev/shm";
    return fs::is_directory(memory, ec) ? memory : fs::temp_directory_path();
}

class NetworkGame : public ::testing::Test {
protected:
    NetworkGame() : data(scratch.Path() + "/data") { fs::create_directories(data); }

    // The game on its home screen with every address under `server` ("http://host:port"),
    // once the log has `lines` lines of its own and a little more time for any line too many.
    // The more-apps text may come from a server of its own.
    std::unique_ptr<PacedGame> Play(const std::string& server, size_t lines, bool isOffline = false,
                                    const std::string& moreAppsServer = {}) {
        const std::string settings = scratch.Path() + "/settings.json";
        std::ofstream(settings) << "{\"moreAppsListUrl\": \"" << (moreAppsServer.empty() ? server : moreAppsServer)
                                << kMoreApps << "\", \"inHouseAdFolderUrl\": \"" << server << kFolder << "\"}";
        Options options;
        options.headless = true;
        options.offline = isOffline;
        options.dataDir = data;
        options.settingsFile = settings;
        auto game = std::make_unique<PacedGame>(options, [&](World& world) {
            world.GetServices().web = std::make_unique<CurlWebClient>(data, kTimeout, kTimeout);
        });
        game->RunUntil([&] { return OwnLines(*game).size() >= lines; }, 3 * kTimeout + 3s);
        game->RunFor(300ms);
        return game;
    }
    static std::vector<std::string> OwnLines(const PacedGame& game) {
        std::vector<std::string> own;
        for (const std::string& m : game.Messages())
            if (!m.starts_with("[engine] ") && !m.starts_with("Adapter: ")) own.push_back(m);
        return own;
    }
    // Both once the saves asked for are on the disk, so that none is seen half-way.
    [[nodiscard]] std::vector<std::string> Files() const {
        if (World* world = World::Current()) world->GetServices().writer->Flush();
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    [[nodiscard]] GameData StoredRecord() const {
        if (World* world = World::Current()) world->GetServices().writer->Flush();
        return GameDataNrbf::Read(testing::ReadFileBytes(data + "/savedGame.dat"));
    }

    testing::ScratchFolder scratch{MemoryOrTemporaryFolder()};
    std::string data;
};

class NetworkFaults : public NetworkGame, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkFaults, AreLoggedKeepNothingWrongAndHoldUpNoFrame) {
    const NetworkCase& c = GetParam();
    const std::string png = EncodePng(4, 3);
    const std::string list = std::string(kFolder) + AdInHouse::kListFileName;
    const std::string picture = std::string(kFolder) + "abc.png";
    std::map<std::string, FaultServer::Route> routes = {
        {kMoreApps, FaultServer::Answer(200, kServedLink)},
        {list, FaultServer::Answer(200, "12;abc")},
        {picture, FaultServer::Answer(200, png)},
    };
    const std::string failing = c.request == Request::MoreApps ? kMoreApps : c.request == Request::List ? list : picture;
    routes[failing] = c.route;
    routes[failing].headers = Replace(c.route.headers, "{data}", data);
    FaultServer server(routes);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines)
        expected.push_back(Replace(Replace(line, "{url}", server.Url(failing)), "{data}", data));

    auto game = Play(server.Url(""), expected.size());
    ASSERT_EQ(game->Error(), "");
    const std::vector<std::string> lines = OwnLines(*game);
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(MatchesPattern(lines[i], expected[i])) << lines[i] << "\nis not\n" << expected[i];

    EXPECT_EQ(SceneManagerHome::instance->MoreAppsLink(), c.request == Request::MoreApps ? kDefaultLink : kServedLink);
    const bool isListRead = c.request != Request::List;
    EXPECT_EQ(StoredRecord().inHouseAdNumber, isListRead ? 12 : 0);
    EXPECT_EQ(server.Hits(picture), isListRead ? 1 : 0);
    // Only a failed more-apps text leaves the ad to arrive as it should.
    const bool isDelivered = c.request == Request::MoreApps;
    EXPECT_EQ(GameManager::instance->isInHouseAdReady, isDelivered || c.isReady);
    EXPECT_EQ(GameManager::instance->inhouseAds->adImage != nullptr, isDelivered);
    const std::vector<std::string> files =
        isDelivered ? std::vector<std::string>{"abc.png", "savedGame.dat"} : std::vector<std::string>{"savedGame.dat"};
    EXPECT_EQ(Files(), files) << "no wrong picture cached, nothing left half-written";
    RecordProperty("longestFrameMicroseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(game->LongestFrame()).count()));
    EXPECT_LT(game->LongestFrame(), kLongestFrame) << "at " << game->LongestFrameAt() << " s of " << game->Frames() << " frames";
}

const std::string kGarbage("\x89\x01;\xff\x00zz\x1b[2J;\n", 12);
const std::string kTimedOut = "[web] GET {url} timed out after 1.5 s";
const std::string kCurlTimeout = "Operation timed out after * milliseconds with * bytes received";

INSTANTIATE_TEST_SUITE_P(
    EachRequest, NetworkFaults,
    ::testing::Values(
        // The more-apps text: its failures are the web client's to log; the link stays.
        NetworkCase{"MoreAppsHangUp", Request::MoreApps, FaultServer::HangUp(), {"[web] GET {url} failed: Empty reply from server"}},
        NetworkCase{"MoreAppsSilent", Request::MoreApps, FaultServer::Silent(), {kTimedOut}},
        NetworkCase{"MoreAppsDrip", Request::MoreApps, FaultServer::Drip(kServedLink), {kTimedOut}},
        NetworkCase{"MoreApps404", Request::MoreApps, FaultServer::Answer(404, kServedLink), {}},
        NetworkCase{"MoreApps500", Request::MoreApps, FaultServer::Answer(500, kServedLink), {}},
        NetworkCase{"MoreAppsGarbage", Request::MoreApps, FaultServer::Answer(200, kGarbage),
             {"More apps link not used: it is not an http, https or market address"}},
        NetworkCase{"MoreAppsOversized", Request::MoreApps, FaultServer::Answer(200, std::string(100 * 1024, 'm')),
             {"[web] GET {url} is larger than 64 KiB"}},
        NetworkCase{"MoreAppsToFile", Request::MoreApps, FaultServer::Redirect("file://{data}/savedGame.dat"),
             {"[web] GET {url} failed: *"}},
        NetworkCase{"MoreAppsToFtp", Request::MoreApps, FaultServer::Redirect("ftp://127.0.0.1/zarnook.txt"),
             {"[web] GET {url} failed: *"}},
        // The in-house ad list: a network failure logs the request's error, a body that is
        // not an entry is logged or let be, and the record keeps no ad.
        NetworkCase{"ListHangUp", Request::List, FaultServer::HangUp(),
             {"[web] GET {url} failed: Empty reply from server", "Empty reply from server"}},
        NetworkCase{"ListSilent", Request::List, FaultServer::Silent(), {kTimedOut, kCurlTimeout}},
        NetworkCase{"ListDrip", Request::List, FaultServer::Drip("12;abc"), {kTimedOut, kCurlTimeout}},
        NetworkCase{"List404", Request::List, FaultServer::Answer(404, "<html><body>Not Found</body></html>"), {}},
        NetworkCase{"List500", Request::List, FaultServer::Answer(500, "<html><body>Error; sorry</body></html>"),
             {"<html><body>Error; sorry</body></html>",
              "Either Text file is not present or Data is not correct in the file Input string was not in a correct format."}},
        NetworkCase{"ListGarbage", Request::List, FaultServer::Answer(200, kGarbage),
             {Log::SafeMessage(kGarbage),
              "Either Text file is not present or Data is not correct in the file Input string was not in a correct format."}},
        NetworkCase{"ListOversized", Request::List, FaultServer::Answer(200, "12;abc;" + std::string(100 * 1024, 'l')),
             {"[web] GET {url} is larger than 64 KiB", "{url} is larger than 64 KiB"}},
        NetworkCase{"ListToFile", Request::List, FaultServer::Redirect("file://{data}/savedGame.dat"),
             {"[web] GET {url} failed: *", "*"}},
        NetworkCase{"ListToFtp", Request::List, FaultServer::Redirect("ftp://127.0.0.1/list.txt"),
             {"[web] GET {url} failed: *", "*"}},
        // The ad picture: a network failure leaves the ad not ready; a response that is no
        // picture leaves it without a picture; nothing reaches the cache.
        NetworkCase{"PictureHangUp", Request::Picture, FaultServer::HangUp(),
             {"[web] GET {url} failed: Empty reply from server", "Empty reply from server"}},
        NetworkCase{"PictureSilent", Request::Picture, FaultServer::Silent(), {kTimedOut, kCurlTimeout}},
        NetworkCase{"PictureDrip", Request::Picture, FaultServer::Drip("\x89PNG\r\n\x1a\n"), {kTimedOut, kCurlTimeout}},
        NetworkCase{"Picture404", Request::Picture, FaultServer::Answer(404, "<html><body>Not Found</body></html>"),
             {"{url} is not a picture: neither PNG nor JPEG"}, true},
        NetworkCase{"Picture500", Request::Picture, FaultServer::Answer(500, "<html><body>Error</body></html>"),
             {"{url} is not a picture: neither PNG nor JPEG"}, true},
        // A server's error page may be a picture too; kept, it would stand for the ad for good.
        NetworkCase{"Picture404Png", Request::Picture, FaultServer::Answer(404, EncodePng(8, 8)),
             {"Picture not used, the server answered 404: {url}"}, true},
        NetworkCase{"PictureGarbage", Request::Picture, FaultServer::Answer(200, kGarbage),
             {"{url} is not a picture: neither PNG nor JPEG"}, true},
        NetworkCase{"PictureOversized", Request::Picture, FaultServer::Answer(200, std::string(9 * 1024 * 1024, 'p')),
             {"[web] GET {url} is larger than 8 MiB", "{url} is larger than 8 MiB"}},
        NetworkCase{"PictureCut", Request::Picture, FaultServer::Answer(200, EncodePng(64, 64).substr(0, 60)),
             {"{url} is not a picture: *"}, true},
        NetworkCase{"PictureHuge", Request::Picture, FaultServer::Answer(200, ClaimedPng(20000, 20000)),
             {"{url} is not a picture: it is 20000 x 20000 pixels, more than 4096 x 4096"}, true},
        NetworkCase{"PictureHugeJpeg", Request::Picture, FaultServer::Answer(200, ClaimedJpeg(20000, 300)),
             {"{url} is not a picture: it is 20000 x 300 pixels, more than 4096 x 4096"}, true},
        NetworkCase{"PictureToFile", Request::Picture, FaultServer::Redirect("file://{data}/savedGame.dat"),
             {"[web] GET {url} failed: *", "*"}},
        NetworkCase{"PictureToFtp", Request::Picture, FaultServer::Redirect("ftp://127.0.0.1/abc.png"),
             {"[web] GET {url} failed: *", "*"}}),
    [](const ::testing::TestParamInfo<NetworkCase>& param) { return std::string(param.param.name); });

// Without any network the game asks for nothing, and with a server that refuses every
// connection it logs each refusal; either way it keeps the default link and no ad.
TEST_F(NetworkGame, NoNetworkAtAllKeepsTheDefaultsAndHoldsUpNoFrame) {
    const std::string closed = FaultServer({}).Url("");  // its port refuses once it has gone
    const std::string refused = "Failed to connect to 127.0.0.1 port * after * ms: Couldn't connect to server";
    struct Way {
        const char* name;
        bool isOffline;
        std::vector<std::string> lines;  // in any order
    };
    const Way ways[] = {
        {"offline", true, {"No Connection Internet"}},
        {"refused", false,
         {"[web] GET " + closed + kMoreApps + " failed: " + refused,
          "[web] GET " + closed + kFolder + AdInHouse::kListFileName + " failed: " + refused, refused}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto game = Play(closed, way.lines.size(), way.isOffline);
        ASSERT_EQ(game->Error(), "");
        std::vector<std::string> lines = OwnLines(*game);
        ASSERT_EQ(lines.size(), way.lines.size()) << ::testing::PrintToString(lines);
        for (const std::string& pattern : way.lines) {
            auto found = std::find_if(lines.begin(), lines.end(),
                                      [&](const std::string& line) { return MatchesPattern(line, pattern); });
            ASSERT_NE(found, lines.end()) << pattern << " in " << ::testing::PrintToString(lines);
            lines.erase(found);
        }
        EXPECT_EQ(SceneManagerHome::instance->MoreAppsLink(), kDefaultLink);
        EXPECT_EQ(StoredRecord().inHouseAdNumber, 0);
        EXPECT_FALSE(GameManager::instance->isInHouseAdReady);
        EXPECT_EQ(Files(), std::vector<std::string>{"savedGame.dat"});
        EXPECT_LT(game->LongestFrame(), kLongestFrame);
        game.reset();
        fs::remove_all(data);
        fs::create_directories(data);
    }
}

// The more-apps text comes over https: connecting loads the system's certificates, which
// takes longer than a frame. Here the server answers the TLS greeting with plain HTTP.
TEST_F(NetworkGame, AnHttpsAddressHoldsUpNoFrame) {
    FaultServer server({});
    const std::string https = "https" + server.Url("").substr(4);
    auto game = Play(server.Url(""), 1, false, https);
    ASSERT_EQ(game->Error(), "");
    const std::vector<std::string> lines = OwnLines(*game);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(MatchesPattern(lines[0], "[web] GET " + https + kMoreApps + " failed: *")) << lines[0];
    EXPECT_EQ(SceneManagerHome::instance->MoreAppsLink(), kDefaultLink);
    EXPECT_LT(game->LongestFrame(), kLongestFrame);
}

// A large picture takes longer than a frame to decode, on its download and again from the
// cache on the next launch; the game's frames go on meanwhile.
TEST_F(NetworkGame, ALargePictureHoldsUpNoFrameDownloadedOrCached) {
    const std::string png = EncodePng(2048, 2048);
    FaultServer server({{std::string(kFolder) + AdInHouse::kListFileName, FaultServer::Answer(200, "12;abc")},
                        {std::string(kFolder) + "abc.png", FaultServer::Answer(200, png)}});
    for (const char* launch : {"downloaded", "cached"}) {
        SCOPED_TRACE(launch);
        auto game = Play(server.Url(""), 0);
        ASSERT_EQ(game->Error(), "");
        ASSERT_TRUE(game->RunUntil([] { return GameManager::instance->isInHouseAdReady; }, 5s));
        ASSERT_TRUE(GameManager::instance->inhouseAds->adImage);
        EXPECT_EQ(GameManager::instance->inhouseAds->adImage->width, 2048);
        EXPECT_LT(game->LongestFrame(), kLongestFrame);
    }
    EXPECT_EQ(server.Hits(std::string(kFolder) + "abc.png"), 1);
    EXPECT_EQ(testing::ReadFileBytes(data + "/abc.png"), std::vector<uint8_t>(png.begin(), png.end()));
}

}  // namespace
}  // namespace plimble
