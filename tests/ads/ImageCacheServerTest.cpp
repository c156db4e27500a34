// The in-house ad and its image cache with the desktop web client and a loopback server of
// the test's own, launch after launch on one data folder: the picture is downloaded once and
// then read from the cache, a name shared by two addresses shares one file, a file that no
// longer decodes or that the client would refuse is fetched again, an id of any length is
// cached, a download that does not decode is never cached, and a hostile list file changes
// no file and opens nothing.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "ads/LoadImage.h"
#include "core/DataHelper.h"
#include "desktop/CurlWebClient.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableFile.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/WebRules.h"
#include "testing/LoopbackServer.h"
#include "testing/PollUntil.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using testing::AdsRig;
using testing::LoopbackServer;

// A `width` x `height` PNG of one colour.
std::string EncodePng(int width, int height) {
    // The deleter frees the surface on every way out, the throws below included.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    if (!surface) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 200, 60, 255));
    // The whole encoded file has to fit in this fixed block. The one-colour pictures asked for
    // here, 4 x 3 and 8 x 8, need far less; a large or detailed one would call for more.
    std::vector<char> buffer(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument, 0, leaves the stream open, so that its position can still be read as the
    // length of the file.
    const int saved = IMG_SavePNG_RW(surface.get(), rw, 0);
    const auto length = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (saved != 0 || length <= 0) throw std::runtime_error("cannot encode the test picture");
    // Built with an explicit length, since PNG data holds zero bytes and would be cut at the first
    // one if taken as a C string.
    return {buffer.data(), static_cast<size_t>(length)};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Once the saves asked for are on the disk, so that none is seen half-way.
std::vector<std::string> FilesIn(const fs::path& folder) {
    if (World* world = World::Current()) world->GetServices().writer->Flush();
    std::vector<std::string> names;
    // Directory order is unspecified, so the names are sorted below before a test compares them
    // with a fixed list.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr const char* kFolder = "/wp-content/uploads/AdManager/";

class ImageCacheServerTest : public ::testing::Test {
protected:
    ImageCacheServerTest() : png(EncodePng(4, 3)) { fs::create_directories(dataDir); }
    ~ImageCacheServerTest() override { rig.reset(); }

    // One launch with `timesPlayed` counted launches so far, its ad folder on the server.
    AdsRig& Launch(int timesPlayed) {
        // The old rig must be gone before the new one is built. Assigning over it would construct
        // the second world while the first is still alive, and DataHelper works on whichever world
        // is current.
        rig.reset();
        // Third option false: no scripted web client is installed, and the real one takes its
        // place before Launch.
        rig = std::make_unique<AdsRig>(dataDir, AdsRig::Options{true, true, false});
        Services& services = rig->t->GetServices();
        services.web = std::make_unique<CurlWebClient>(services.dataFolder->Path());
        services.settings->Set("inHouseAdFolderUrl", server.Url(kFolder));
        // Carries the last launch's record over, ad fields included, and changes only the launch
        // count. It needs the new rig already, since loading goes through the current world's data
        // folder; on an empty folder it starts from a default record.
        GameData record = fs::exists(dataDir / "savedGame.dat") ? DataHelper::Load() : GameData{};
        record.timesPlayed = timesPlayed;
        rig->Store(record);
        rig->Launch();
        return *rig;
    }
    // Runs frames, a moment apart, until `done` holds (or the patience of a test runs out).
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before a frame is run as well as after it, so a state already
        // reached costs no extra frame.
        return testing::PollUntil([&] {
            if (done()) return true;
            rig->t.Frame();
            return done();
        });
    }
    // Both halves are needed. The ready flag can still be set from an earlier picture, as in the
    // test with two addresses, and then only the loader's disappearance tells that the new request
    // is over. Delivered does not mean decoded: adImage may still be empty.
    bool RunUntilDelivered() {
        return RunUntil([this] { return rig->Game().isInHouseAdReady && !LoadImage::Current(); });
    }
    [[nodiscard]] static std::string Path(const std::string& name) { return std::string(kFolder) + name; }

    // Declared first because dataDir is initialised from it, and members are destroyed in reverse,
    // so the folder outlasts the server and the rig.
    testing::ScratchFolder scratch;
    fs::path dataDir = scratch.Folder() / "data";  // its parent is the scratch folder's too
    std::string png;
    LoopbackServer server{{}};
    std::unique_ptr<AdsRig> rig;
};

TEST_F(ImageCacheServerTest, ThePictureIsDownloadedOnceAndThenReadFromTheCache) {
    // The list file's fields are split by semicolons: a number, the ad's id and, where given, its
    // link. The id abc leads to the picture abc.png in the same folder.
    server.SetRoute(Path(AdInHouse::kListFileName), {200, "12;abc"});
    server.SetRoute(Path("abc.png"), {200, png});

    // Launches 0 and 2 read the list file and launch 1 goes by the record, which the hit counts of
    // 1 and then 2 for the list confirm.
    Launch(0);
    ASSERT_TRUE(RunUntilDelivered());
    EXPECT_EQ(ReadFile(dataDir / "abc.png"), png);
    EXPECT_EQ(FilesIn(dataDir), (std::vector<std::string>{"abc.png", "savedGame.dat"}));
    EXPECT_EQ(rig->InHouse().adImage->width, 4);

    // The odd launch uses the record, and the record's picture is on the device.
    Launch(1);
    ASSERT_TRUE(RunUntilDelivered());
    EXPECT_TRUE(rig->Logged("Image found on local path :: file://" + (dataDir / "abc.png").string()));
    EXPECT_EQ(rig->InHouse().adImage->height, 3);
    EXPECT_EQ(server.Hits(Path("abc.png")), 1);
    EXPECT_EQ(server.Hits(Path(AdInHouse::kListFileName)), 1);

    // A picture changed on the server under the same name is never fetched again.
    server.SetRoute(Path("abc.png"), {200, EncodePng(8, 8)});
    Launch(2);
    // Waiting for the second list request first makes sure that this launch really consulted the
    // server, so that the unchanged picture count below means something.
    ASSERT_TRUE(RunUntil([this] { return server.Hits(Path(AdInHouse::kListFileName)) == 2; }));
    ASSERT_TRUE(RunUntilDelivered());
    // The server now offers a picture 8 wide, so a width of 4 can only come from the cached file.
    EXPECT_EQ(rig->InHouse().adImage->width, 4);
    EXPECT_EQ(server.Hits(Path("abc.png")), 1);
}

TEST_F(ImageCacheServerTest, TwoAddressesEndingInTheSameNameShareOneFile) {
    server.SetRoute("/one/pic.png", {200, png});
    server.SetRoute("/two/pic.png", {200, EncodePng(8, 8)});
    // An odd launch goes by the record and not the list file, so the pictures asked for here are
    // the test's own two.
    Launch(1);
    LoadImage::LoadSpriteToObject(server.Url("/one/pic.png"), rig->InHouse());
    ASSERT_TRUE(RunUntilDelivered());
    LoadImage::LoadSpriteToObject(server.Url("/two/pic.png"), rig->InHouse());
    ASSERT_TRUE(RunUntilDelivered());
    // The cache goes by the last part of the address alone, pic.png for both, so the second call
    // gets the first picture, 4 wide and not 8, without a request.
    EXPECT_EQ(rig->InHouse().adImage->width, 4) << "the first one's picture";
    EXPECT_EQ(server.Hits("/two/pic.png"), 0);
}

TEST_F(ImageCacheServerTest, ACachedFileThatNoLongerDecodesIsRemovedAndFetchedAgain) {
    server.SetRoute(Path(AdInHouse::kListFileName), {200, "12;abc"});
    server.SetRoute(Path("abc.png"), {200, png});
    std::ofstream(dataDir / "abc.png", std::ios::binary) << "half a picture";

    Launch(0);
    // This launch only removes the broken file and ends up without a picture.
    ASSERT_TRUE(RunUntil([this] { return rig->Logged("Cached picture removed, it no longer decodes: " +
                                                     (dataDir / "abc.png").string()); }));
    EXPECT_FALSE(fs::exists(dataDir / "abc.png"));
    EXPECT_FALSE(rig->InHouse().adImage);

    // The next launch that reads the list finds nothing cached and downloads; the total of one hit
    // shows that the launch before made no request of its own.
    Launch(2);
    ASSERT_TRUE(RunUntilDelivered());
    EXPECT_EQ(server.Hits(Path("abc.png")), 1);
    EXPECT_EQ(ReadFile(dataDir / "abc.png"), png);
}

TEST_F(ImageCacheServerTest, ACachedFileTheClientWouldRefuseIsRemovedAndFetchedAgain) {
    server.SetRoute(Path(AdInHouse::kListFileName), {200, "12;abc"});
    server.SetRoute(Path("abc.png"), {200, png});
    const fs::path outside = scratch.Folder() / "outside.png";
    struct Case {
        const char* name;
        std::function<void(const fs::path& cached)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a link out of the data folder",
         [&](const fs::path& cached) {
             std::ofstream(outside, std::ios::binary) << png;
             // The target is a valid picture, so the file is refused for where it leads and not
             // for what it holds.
             fs::create_symlink(outside, cached);
         },
         "it leads out of the data folder"},
        {"a file past the picture cap",
         [](const fs::path& cached) {
             std::ofstream(cached, std::ios::binary) << "x";
             fs::resize_file(cached, WebRules::kPictureLimit + 1);  // sparse: no disk is spent
         },
         "it is larger than 8 MiB"},
    };
    int fetched = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path cached = dataDir / "abc.png";
        // Clears what the case before left, since a symbolic link cannot be created over an
        // existing file.
        fs::remove(cached);
        c.make(cached);
        Launch(0);
        ASSERT_TRUE(RunUntilDelivered());
        EXPECT_TRUE(rig->Logged(std::string("Cached picture removed, ") + c.why + ": " + cached.string()));
        // Unlike a file that does not decode, a refused one is replaced within the same launch, so
        // the count goes to 1 and then 2.
        EXPECT_EQ(server.Hits(Path("abc.png")), ++fetched) << "fetched anew at once";
        ASSERT_TRUE(rig->InHouse().adImage);
        // Needed beside the comparison of bytes, which would also pass through a link left in
        // place, because outside.png holds the same picture.
        EXPECT_FALSE(fs::is_symlink(cached));
        EXPECT_EQ(ReadFile(cached), png);
    }
    EXPECT_EQ(ReadFile(outside), png) << "the link's target is left alone";
}

TEST_F(ImageCacheServerTest, AnIdOfAnyLengthIsCachedUnderANameThatLeavesRoomForTheTemporarySuffix) {
    int number = 12;
    std::vector<std::string> names;
    // With .png added the names take 242, 243, 249, 255, 256 and 404 bytes, on both sides of the
    // 255 that common file systems allow.
    for (const size_t length : {238u, 239u, 245u, 251u, 252u, 400u}) {
        SCOPED_TRACE(length);
        // The ids differ in length and in the last digit: 251 ends in 1 and 252 in 2. Names
        // shortened by merely cutting the end could therefore coincide.
        const std::string id = std::string(length - 1, 'a') + std::to_string(length % 10);
        // The number rises with each round, 13 to 18, so that every list announces a new ad.
        server.SetRoute(Path(AdInHouse::kListFileName), {200, std::to_string(++number) + ";" + id});
        server.SetRoute(Path(id + ".png"), {200, png});
        Launch(0);
        ASSERT_TRUE(RunUntilDelivered());
        ASSERT_TRUE(rig->InHouse().adImage);
        std::vector<std::string> files = FilesIn(dataDir);
        std::erase(files, "savedGame.dat");
        // Takes away the files of earlier rounds. If two ids shared a file, nothing would be left
        // and the count of one below would fail.
        std::erase_if(files, [&](const std::string& f) { return std::find(names.begin(), names.end(), f) != names.end(); });
        ASSERT_EQ(files.size(), 1u) << "cached, once";
        // A save goes through a temporary name that is longer by the suffix, so the final name has
        // to leave that many bytes free.
        EXPECT_LE(files[0].size() + DurableFile::kTemporarySuffixBytes, DurableFile::kMaxNameBytes) << files[0];
        names.push_back(files[0]);

        Launch(1);  // the odd launch uses the record: the same id finds the same file
        ASSERT_TRUE(RunUntilDelivered());
        EXPECT_TRUE(rig->Logged("Image found on local path :: file://" + (dataDir / files[0]).string()));
        EXPECT_EQ(server.Hits(Path(id + ".png")), 1);
    }
}

TEST_F(ImageCacheServerTest, ADownloadThatDoesNotDecodeIsNeverCached) {
    // Half of the file's bytes under status 200: the transfer succeeds and only decoding can tell
    // that the picture is broken.
    server.SetRoute("/cut.png", {200, png.substr(0, png.size() / 2)});
    Launch(1);
    for (const char* path : {"/cut.png", "/missing.png"}) {  // a cut picture, a 404 page
        SCOPED_TRACE(path);
        LoadImage::LoadSpriteToObject(server.Url(path), rig->InHouse());
        ASSERT_TRUE(RunUntilDelivered());
        EXPECT_FALSE(rig->InHouse().adImage);
        // A response sets the flag even when it does not decode, so it is cleared here; otherwise
        // the second address would look ready on the strength of the first.
        rig->Game().isInHouseAdReady = false;
    }
    EXPECT_EQ(FilesIn(dataDir), std::vector<std::string>{"savedGame.dat"});
}

TEST_F(ImageCacheServerTest, AHostileListFileChangesNoFileAndOpensNothing) {
    server.SetRoute(Path(AdInHouse::kListFileName), {200, "12;../../../evil;javascript:alert(1)"});
    Launch(0);
    ASSERT_TRUE(RunUntil([this] { return server.Hits(Path(AdInHouse::kListFileName)) == 1; }));
    // The server counts the request before the client has handled the answer, so a few more frames
    // give the list time to take effect, if it had any.
    rig->t.RunFrames(10);
    EXPECT_EQ(FilesIn(dataDir), std::vector<std::string>{"savedGame.dat"});
    EXPECT_FALSE(fs::exists(dataDir.parent_path() / "evil.png"));
    // Still the default: the refused id keeps the entry's number out of the record too.
    EXPECT_EQ(rig->Record().inHouseAdNumber, 0);

    // Now the id is acceptable and only the link is not, so the picture is fetched and shown, and
    // the refusal comes at the click.
    server.SetRoute(Path(AdInHouse::kListFileName), {200, "13;abc;javascript:alert(1)"});
    server.SetRoute(Path("abc.png"), {200, png});
    Launch(2);
    ASSERT_TRUE(RunUntilDelivered());
    rig->InHouse().ShowInHouseAdCanvas();
    rig->InHouse().InHouseAdClick();
    EXPECT_TRUE(rig->urls->opened.empty());
    EXPECT_TRUE(rig->Logged("Not opened, not an http, https or market address: javascript:alert(1)"));
    EXPECT_EQ(FilesIn(dataDir), (std::vector<std::string>{"abc.png", "savedGame.dat"}));
}

}  // namespace
}  // namespace plimble
