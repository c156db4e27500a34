// The texture cache as the renderer's picture preparer: prepared pictures are decoded on its
// workers, kept until drawn, and a drawing that comes first still gets its picture once; those
// of a scene left go soon after the next scene's are prepared.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "sdl/SoftwareTarget.h"
#include "sdl/TextureCache.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "testing/PollUntil.h"

namespace plimble {
namespace {

using testing::TestWorld;

// The tests ask a TextureCache to prepare sprites, end frames, and then look at IsPrepared, Get
// and a log of decodes to see what was decoded, on which thread and how long it was kept. The
// cache reports each decode through a callback, which the fixture records under a mutex because
// worker threads call it. A worker's picture counts as prepared only after a later EndFrame has
// made its texture, so waiting means ending frames. Frames are also the measure of how long a
// picture is kept, so their number matters in the tests about letting go.
Sprite Baked(const char* name) {
    Sprite sprite;
    sprite.name = name;
    sprite.widthPixels = sprite.heightPixels = 100;
    return sprite;
}

class PicturePreparation : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test draws on a target that could
    // not be set up.
    void SetUp() override { ASSERT_TRUE(target_.IsReady()) << target_.Error(); }

    // Each decode, by sprite name and the thread doing it.
    std::vector<std::pair<std::string, std::thread::id>> Decodes() {
        // Returns a copy made under the lock, so callers can walk through it while workers go on
        // adding to the list.
        std::lock_guard lock(mutex_);
        return decodes_;
    }
    int DecodesOf(const std::string& name) {
        int n = 0;
        for (const auto& [decoded, thread] : Decodes()) n += decoded == name;
        return n;
    }
    // Ends frames, a moment apart, until every one of `sprites` is prepared; false if that
    // takes too long.
    bool EndFramesUntilPrepared(std::initializer_list<const Sprite*> sprites) {
        const auto isReady = [&] {
            return std::all_of(sprites.begin(), sprites.end(), [&](const Sprite* s) { return cache_->IsPrepared(*s); });
        };
        return testing::PollUntil([&] {
            // Looks before ending a frame, so pictures that are already prepared cost no frame;
            // each extra one would age the other pictures in the cache.
            if (isReady()) return true;
            cache_->EndFrame();
            return isReady();
        });
    }
    void EndFrames(long long n) {
        for (long long i = 0; i < n; ++i) cache_->EndFrame();
    }

    TestWorld t_;
    SoftwareTarget target_{200, 200};
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::thread::id>> decodes_;
    // Declared after the target, the mutex and the list, and so destroyed before them: the workers
    // may use all three through the cache until it is gone. Keep this order when adding members.
    std::unique_ptr<TextureCache> cache_ = std::make_unique<TextureCache>(
        target_.Renderer(), std::vector<std::string>{PLIMBLE_BAKED_FIXTURE_ART_DIR}, [this](const std::string& name) {
            std::lock_guard lock(mutex_);
            decodes_.emplace_back(name, std::this_thread::get_id());
        });
    const std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(PicturePreparation, DecodesOnTheWorkerSoThatDrawingDecodesNothing) {
    const Sprite red = Baked("desk_red"), blue = Baked("desk_blue");
    cache_->Prepare(red);
    cache_->Prepare(blue);
    // A repeat while the first request may still be under way; it must not lead to a third decode.
    cache_->Prepare(red);
    EXPECT_FALSE(cache_->IsPrepared(red)) << "prepared only once its texture is made, at a frame's end";
    ASSERT_TRUE(EndFramesUntilPrepared({&red, &blue}));
    ASSERT_EQ(Decodes().size(), 2u) << "each picture once";
    for (const auto& [name, thread] : Decodes()) EXPECT_NE(thread, main_) << name;

    EXPECT_NE(cache_->Get(red).texture, nullptr);
    EXPECT_NE(cache_->Get(red, true, {50, 50}).texture, nullptr) << "mirrored and scaled from the decoded pixels";
    EXPECT_NE(cache_->Get(blue).texture, nullptr);
    EXPECT_EQ(Decodes().size(), 2u);

    const auto download = Sprite::FromTexture(std::make_shared<Texture>(), {}, {0.5f, 0.5f}, 100);
    EXPECT_TRUE(cache_->IsPrepared(*download)) << "a run-time picture is decoded already";
}

TEST_F(PicturePreparation, ADrawingBeforeThePictureIsPreparedGetsItDecodedOnce) {
    const Sprite red = Baked("desk_red"), blue = Baked("desk_blue"), tile = Baked("desk_tile");
    cache_->Prepare(red);
    cache_->Prepare(blue);
    cache_->Prepare(tile);
    // Whichever the worker has reached by now: done, under way or waiting its turn.
    EXPECT_NE(cache_->Get(tile).texture, nullptr);
    // The pictures are drawn in the reverse of the order they were prepared in, so the first ones
    // drawn are those a worker is least likely to have reached.
    EXPECT_NE(cache_->Get(blue).texture, nullptr);
    EXPECT_NE(cache_->Get(red).texture, nullptr);
    ASSERT_TRUE(EndFramesUntilPrepared({&red, &blue, &tile}));
    // A few more frames, so that a worker's late result would be taken in before the decodes are
    // counted.
    EndFrames(3);
    for (const char* name : {"desk_red", "desk_blue", "desk_tile"}) EXPECT_EQ(DecodesOf(name), 1) << name;
}

TEST_F(PicturePreparation, APreparedPictureStaysUntilDrawnWhileItsSceneIsTheLatestPrepared) {
    const Sprite red = Baked("desk_red"), blue = Baked("desk_blue");
    cache_->Prepare(red);
    ASSERT_TRUE(EndFramesUntilPrepared({&red}));
    EndFrames(TextureCache::kKeepFrames + 10);
    EXPECT_TRUE(cache_->IsPrepared(red));
    EXPECT_NE(cache_->Get(red).texture, nullptr);
    EXPECT_EQ(DecodesOf("desk_red"), 1) << "kept, undrawn, past the usual time";

    // An undrawn one goes by the usual rule once another scene's pictures are prepared.
    cache_->Prepare(blue);
    ASSERT_TRUE(EndFramesUntilPrepared({&blue}));
    // Now blue is the undrawn picture of an earlier scene and goes once kKeepFrames have passed,
    // while red, asked for anew, outlasts the same number of frames.
    cache_->Prepare(red);
    EndFrames(TextureCache::kKeepFrames + 10);
    EXPECT_FALSE(cache_->IsPrepared(blue));
    EXPECT_TRUE(cache_->IsPrepared(red)) << "prepared again by the latest scene";
}

TEST_F(PicturePreparation, PicturesOfASceneLeftGoSoonWhileTheLatestScenesKeepTheUsualTime) {
    const Sprite red = Baked("desk_red"), blue = Baked("desk_blue");
    cache_->Prepare(red);  // the scene being left
    ASSERT_TRUE(EndFramesUntilPrepared({&red}));
    ASSERT_NE(cache_->Get(red).texture, nullptr);
    // Ends the frame in which red was drawn, so that blue's request clearly comes after it, as a
    // new scene's load would.
    cache_->EndFrame();
    cache_->Prepare(blue);  // the next scene's load
    ASSERT_TRUE(EndFramesUntilPrepared({&blue}));
    ASSERT_NE(cache_->Get(blue).texture, nullptr);
    // Long enough for a picture of the scene left, but short of kKeepFrames, so blue must still be
    // there although it is not drawn in these frames.
    EndFrames(TextureCache::kKeepLeftFrames + 1);
    EXPECT_FALSE(cache_->IsPrepared(red)) << "let go soon after its scene was left";
    EXPECT_TRUE(cache_->IsPrepared(blue)) << "undrawn for a moment in its own scene";
    // Being in the latest scene protects a picture only until it has been drawn. Blue was, so
    // after the usual time without another drawing it goes too.
    EndFrames(TextureCache::kKeepFrames);
    EXPECT_FALSE(cache_->IsPrepared(blue));
}

TEST_F(PicturePreparation, ALargePictureKeepsOnlyItsCopiesScaledAheadUntilDrawnAtAnotherSize) {
    Sprite large = Baked("desk_tile");
    // 1100 pixels at 100 to the unit are 11 units. At 220 pixels on screen that is 20 pixels to
    // the unit, so the target's height of 200 shows 10 units. The copy made ahead is for that
    // size, and the first Get below must ask for exactly it.
    large.widthPixels = large.heightPixels = 1100;  // past kScaleAheadPixels
    large.pixelsPerUnit = 100;                      // 220 pixels on the 200-pixel-high target
    cache_->Prepare(large);
    ASSERT_TRUE(EndFramesUntilPrepared({&large}));
    EXPECT_NE(cache_->Get(large, false, {220, 220}).texture, nullptr);
    EXPECT_EQ(DecodesOf("desk_tile"), 1) << "drawn from the copy made ahead";
    // No copy has this size, so the full picture is decoded a second time. The 310 pixel copy and
    // the unscaled one then come from those same pixels, which keeps the count at 2.
    EXPECT_NE(cache_->Get(large, false, {300, 300}).texture, nullptr);
    EXPECT_NE(cache_->Get(large, false, {310, 310}).texture, nullptr);
    EXPECT_NE(cache_->Get(large).texture, nullptr);
    EXPECT_EQ(DecodesOf("desk_tile"), 2) << "its pixels were let go, and are decoded again once for other sizes";
}

TEST_F(PicturePreparation, LargePicturesAreDecodedOneAtATimeWhileSmallOnesGoOn) {
    Sprite tile = Baked("desk_tile"), white = Baked("desk_white");
    for (Sprite* large : {&tile, &white}) {
        large->widthPixels = large->heightPixels = 1100;  // past kScaleAheadPixels
        large->pixelsPerUnit = 100;
    }
    Sprite red = Baked("desk_red"), blue = Baked("desk_blue");
    cache_->EndFrame();  // the workers start with the Prepares, as after a first frame
    for (const Sprite* s : {&tile, &white, &red, &blue}) cache_->Prepare(*s);
    // Would time out if a large picture waiting its turn were never taken up, or if it kept the
    // small ones from finishing.
    ASSERT_TRUE(EndFramesUntilPrepared({&tile, &white, &red, &blue}));
    for (const char* name : {"desk_tile", "desk_white", "desk_red", "desk_blue"}) EXPECT_EQ(DecodesOf(name), 1) << name;
    for (const auto& [name, thread] : Decodes()) EXPECT_NE(thread, main_) << name;
}

TEST_F(PicturePreparation, AMissingPictureIsPreparedAsAPlaceholderWithOneWarning) {
    const Sprite missing = Baked("desk_unbaked");
    cache_->Prepare(missing);
    ASSERT_TRUE(EndFramesUntilPrepared({&missing}));
    const SpritePicture drawn = cache_->Get(missing), mirrored = cache_->Get(missing, true);
    EXPECT_NE(drawn.texture, nullptr);
    EXPECT_EQ(drawn.texture, mirrored.texture) << "both faces are the placeholder";
    int warnings = 0;
    // Counts matching lines instead of comparing the whole log. One Prepare and two Gets, one of
    // them mirrored, must together give a single warning.
    for (const std::string& line : t_->GetLog().Lines()) warnings += line.find("\"desk_unbaked\" has no baked picture") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PicturePreparation, ClosingWhileDecodingDropsWhatHasNotBegun) {
    std::vector<Sprite> sprites;
    for (const char* name : {"desk_red", "desk_blue", "desk_tile", "desk_white", "desk_split", "draw_card", "draw_icon"})
        sprites.push_back(Baked(name));
    for (const Sprite& s : sprites) cache_->Prepare(s);
    // Destroys the cache with requests probably still queued. This must come back without decoding
    // them all, and with the workers finished, since the list they write to is read next.
    cache_.reset();
    // How many decodes had begun depends on timing, from none to all seven, so only the upper
    // limit can be checked.
    EXPECT_LE(Decodes().size(), sprites.size());
}

}  // namespace
}  // namespace plimble
