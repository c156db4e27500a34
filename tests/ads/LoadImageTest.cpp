// The image cache's loader against a scripted web: made on demand under the ad's object,
// gone after a delivery and made again, kept after a network failure; an error page is never
// cached; an empty address or a name that could reach outside the cache does nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ads/AdsRig.h"
#include "ads/LoadImage.h"
#include "platform/core/World.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using testing::AdsRig;

// Four bytes per pixel, all of the same value: 16 x 9 makes 576 bytes.
std::shared_ptr<Texture> SolidPicture(int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(static_cast<size_t>(width * height * 4), 90);
    return texture;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoadImageTest : public ::testing::Test {
protected:
    // Offline, so that the launch itself fetches nothing; the loader's requests go to the
    // scripted web all the same.
    LoadImageTest() : rig(scratch.Folder(), AdsRig::Options{true, false, true}) {
        // Launched here because InHouse and Game, which the tests use, go through the controller
        // that Launch creates.
        rig.Launch();
        // Drops what the launch itself logged, so that Messages holds only what a test causes.
        rig.t->GetLog().ClearLines();
    }

    // The order of these members counts: dataDir refers into scratch and the rig is built on its
    // folder, so scratch must come first and is destroyed last.
    testing::ScratchFolder scratch;
    const fs::path& dataDir = scratch.Folder();
    AdsRig rig;
    const std::string folder = "http://ads.example/AdManager/";
};

TEST_F(LoadImageTest, TheLoaderIsMadeOnDemandUnderTheAdAndGoesOnceItHasDelivered) {
    auto picture = SolidPicture(16, 9);
    // The decoded picture and the raw bytes are given separately, so the bytes need not be a real
    // PNG; the test can tell the texture handed to the ad from the bytes written to the cache.
    rig.web->Script(folder + "abc.png", ScriptedResponse::Picture(picture, "the png bytes"));
    rig.web->Script(folder + "next.png", ScriptedResponse::Picture(SolidPicture(4, 4), "more png bytes"));

    LoadImage::LoadSpriteToObject(folder + "abc.png", rig.InHouse());
    ASSERT_TRUE(LoadImage::Current());
    EXPECT_EQ(LoadImage::Current()->Object().Path(), "GameManager/LoadImageManager");
    rig.t.RunFrames(3);
    // Compares pointers: the ad gets the very texture of the response, not a copy or one decoded
    // again from the cached file.
    EXPECT_EQ(rig.InHouse().adImage, picture);
    EXPECT_TRUE(rig.Game().isInHouseAdReady);
    EXPECT_FALSE(LoadImage::Current());
    EXPECT_FALSE(rig.t->Find("GameManager/LoadImageManager"));
    EXPECT_EQ(FileBytes(dataDir / "abc.png"), "the png bytes");
    for (const auto& entry : fs::directory_iterator(dataDir))
        EXPECT_FALSE(entry.path().filename().string().starts_with("abc.png.")) << "a temporary file stayed: " << entry.path();

    LoadImage::LoadSpriteToObject(folder + "next.png", rig.InHouse());
    EXPECT_TRUE(rig.t->Find("GameManager/LoadImageManager")) << "made again";
    rig.t.RunFrames(3);
    EXPECT_EQ(rig.InHouse().adImage->width, 4);
}

TEST_F(LoadImageTest, WithoutANetworkTheErrorIsLoggedAndTheLoaderStaysForTheNextCall) {
    rig.web->Script(folder + "abc.png", ScriptedResponse::NetworkError("Could not connect to server"));
    // Set beforehand so that the false below proves that the failure clears the flag, and not
    // merely that nothing set it.
    rig.Game().isInHouseAdReady = true;
    LoadImage::LoadSpriteToObject(folder + "abc.png", rig.InHouse());
    // Kept only to compare identity: the second call has to find this same loader and not make
    // another.
    const LoadImage* loader = LoadImage::Current().Get();
    rig.t.RunFrames(3);
    EXPECT_TRUE(rig.Logged("Could not connect to server"));
    EXPECT_FALSE(rig.Game().isInHouseAdReady);
    EXPECT_FALSE(fs::exists(dataDir / "abc.png"));
    ASSERT_TRUE(LoadImage::Current());
    LoadImage::LoadSpriteToObject(folder + "abc.png", rig.InHouse());
    EXPECT_EQ(LoadImage::Current().Get(), loader);
}

TEST_F(LoadImageTest, AResponseThatIsNoPictureIsLoggedAndNeverCached) {
    auto earlier = SolidPicture(2, 2);
    // An earlier picture in hand shows that an answer that does not decode leaves it alone and
    // does not empty it.
    rig.InHouse().adImage = earlier;
    rig.web->Script(folder + "abc.png", ScriptedResponse::UndecodablePicture(404, "<html>Not Found</html>", "not a picture"));
    LoadImage::LoadSpriteToObject(folder + "abc.png", rig.InHouse());
    rig.t.RunFrames(3);
    EXPECT_TRUE(rig.Logged("not a picture"));
    // This is where it parts from a network failure: any answer, even a 404 page, counts as a
    // delivery, so the flag is set and the loader goes.
    EXPECT_TRUE(rig.Game().isInHouseAdReady) << "a response arrived";
    EXPECT_EQ(rig.InHouse().adImage, earlier);
    EXPECT_FALSE(fs::exists(dataDir / "abc.png"));
    EXPECT_FALSE(LoadImage::Current());
}

TEST_F(LoadImageTest, AnEmptyAddressOrARefusedNameFetchesNothing) {
    LoadImage::LoadSpriteToObject("", rig.InHouse());
    rig.t.RunFrames(2);
    EXPECT_TRUE(rig.web->Requested().empty());
    EXPECT_FALSE(rig.Game().isInHouseAdReady);
    // An empty address is passed over in silence, whereas each refused name below leaves one line
    // in the log.
    EXPECT_TRUE(rig.Messages().empty());

    // What counts is the part after the last slash. The cases are a parent folder, backslashes, an
    // empty name, names such as savedGame.dat, where a picture would overwrite the saved record, a
    // tab, the control character U+009B in UTF-8, and a byte that is not valid UTF-8.
    for (const char* address : {"http://ads.example/..", "http://ads.example/a\\..\\b.png", "http://ads.example/",
                                "http://ads.example/savedGame.dat", "http://ads.example/preferences.json",
                                "http://ads.example/a\tb.png", "http://ads.example/a\xc2\x9b.png",
                                "http://ads.example/a\xff.png"}) {
        SCOPED_TRACE(address);
        rig.t->GetLog().ClearLines();
        LoadImage::LoadSpriteToObject(address, rig.InHouse());
        rig.t.RunFrames(2);
        // ASSERT, because the next line reads the first message, which must exist.
        ASSERT_EQ(rig.Messages().size(), 1u);
        EXPECT_TRUE(rig.Messages()[0].starts_with("Picture not cached, its name is refused (")) << rig.Messages()[0];
    }
    // Checked once for the whole loop, as the list of requests is never cleared: a fetch for any
    // of the names would show here.
    EXPECT_TRUE(rig.web->Requested().empty());
}

}  // namespace
}  // namespace plimble
