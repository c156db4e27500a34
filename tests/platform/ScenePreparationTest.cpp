// A background scene load hands the new scene's sounds to the audio output and its pictures
// to the picture preparer ahead, and goes live only once they are ready, or once it has
// waited long enough.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/Assets.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/PicturePreparer.h"
#include "platform/render/Sprite.h"
#include "platform/services/Services.h"
#include "testing/PollUntil.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using testing::TestWorld;

// Gets nothing ready until it has been asked `framesToReady` times whether it has.
class SlowAudioOutput final : public AudioOutput {
public:
    explicit SlowAudioOutput(int framesToReady) : framesToReady_(framesToReady) {}
    void Play(int, const AudioClip& clip, float, bool) override { played.push_back(clip.name); }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void Prepare(const AudioClip& clip) override { prepared.push_back(clip.name); }
    [[nodiscard]] bool IsPrepared(const AudioClip&) const override {
        ++asked;
        return framesToReady_ >= 0 && asked > framesToReady_;
    }
    std::vector<std::string> prepared;
    std::vector<std::string> played;
    mutable int asked = 0;

private:
    const int framesToReady_;  // -1: never
};

// Gets no picture ready until it has been asked `framesToReady` times whether it has (a load
// asks until the first unready one, so once a frame).
class SlowPicturePreparer final : public PicturePreparer {
public:
    explicit SlowPicturePreparer(int framesToReady) : framesToReady_(framesToReady) {}
    void Prepare(const Sprite& sprite) override { prepared.push_back(sprite.name); }
    [[nodiscard]] bool IsPrepared(const Sprite&) const override {
        ++asked;
        return framesToReady_ >= 0 && asked > framesToReady_;
    }
    std::vector<std::string> prepared;
    mutable int asked = 0;

private:
    const int framesToReady_;  // -1: never
};

// Two sources of one clip, one on an inactive child, one of another clip on an inactive
// root, and one with no clip at all.
constexpr const char* kSoundScene = R"({ "objects": [
  { "name": "Song", "components": [ { "type": "SoundSource", "clip": "anim_tune", "playOnEnable": true } ],
    "children": [
      { "name": "Echo", "active": false, "components": [ { "type": "SoundSource", "clip": "anim_tune" } ] } ] },
  { "name": "Later", "active": false, "components": [ { "type": "SoundSource", "clip": "anim_blip" } ] },
  { "name": "Mute", "components": [ { "type": "SoundSource" } ] }
] })";

// Sprites shown now and later: a renderer's, again on an inactive child and beside one with
// none, a UI image's, those keyed in the clips of an animator's controller and of an inactive
// timeline player (anim_pose shows anim_open, then anim_shut), and a particle burst's.
constexpr const char* kPictureScene = R"({ "objects": [
  { "name": "Back", "components": [ { "type": "SpriteRenderer", "sprite": "desk_red" } ],
    "children": [
      { "name": "Twin", "active": false, "components": [ { "type": "SpriteRenderer", "sprite": "desk_red" } ] },
      { "name": "Blank", "components": [ { "type": "SpriteRenderer" } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Badge", "active": false, "components": [
          { "type": "UIRect", "size": [100, 100] }, { "type": "Image", "sprite": "desk_white" } ] } ] },
  { "name": "Actor", "components": [ { "type": "SpriteRenderer", "sprite": "desk_tile" },
                                     { "type": "Animator", "controller": "prepare_actor" } ] },
  { "name": "Show", "active": false, "components": [ { "type": "TimelinePlayer", "clip": "anim_pose" } ] },
  { "name": "Sparks", "components": [ { "type": "ParticleBurst", "sprite": "draw_icon" } ] },
  { "name": "Song", "components": [ { "type": "SoundSource", "clip": "anim_tune" } ] }
] })";

class ScenePreparation : public ::testing::Test {
protected:
    void SetUp() override { WriteScene(kSoundScene); }
    void WriteScene(const char* text) { std::ofstream(file_) << text; }

    SlowPicturePreparer& UsePreparer(int framesToReady) {
        preparer_ = std::make_unique<SlowPicturePreparer>(framesToReady);
        t->GetServices().pictures = preparer_.get();
        return *preparer_;
    }
    // An animator whose one state's clip swaps in draw_card, and then anim_open as anim_pose does.
    void PutActorController() {
        Assets& assets = *t->GetServices().assets;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "prepare_wink";
        clip->length = 1;
        clip->tracks.push_back({});
        clip->tracks.back().sprite = {{0, assets.Get<Sprite>("draw_card")}, {0.5f, assets.Get<Sprite>("anim_open")}};
        auto controller = std::make_shared<AnimatorController>();
        controller->name = "prepare_actor";
        controller->states.push_back({"wink", clip});
        assets.Put<AnimatorController>("prepare_actor", controller);
    }
    SlowAudioOutput& UseOutput(int framesToReady) {
        auto out = std::make_unique<SlowAudioOutput>(framesToReady);
        SlowAudioOutput& kept = *out;
        t->GetServices().audio = std::move(out);
        return kept;
    }
    // Frames until the load asked for now is built: read, then built.
    std::shared_ptr<SceneLoad> LoadAndBuild() {
        auto load = t->Scenes().LoadFileAsync(file_.string());
        t.RunFrames(2);
        return load;
    }
    // Loads and builds the scene, then runs frames until it goes live; how long that took on
    // the wall clock, from before the load was asked for, so never less than the wait itself.
    // Frames, each a millisecond of the scene manager's clock apart, until the load goes
    // live; the clock's time from the build to then.
    std::chrono::steady_clock::duration LoadUntilLive() {
        std::chrono::steady_clock::time_point now{};
        t->Scenes().SetClock([&now] { return now; });
        auto load = LoadAndBuild();
        const auto built = now;
        for (int frame = 0; frame < 1000 && !load->IsDone(); ++frame) {
            now += std::chrono::milliseconds(1);
            t.Frame();
        }
        EXPECT_TRUE(load->IsDone()) << "the load never went live";
        t->Scenes().SetClock([] { return std::chrono::steady_clock::now(); });
        return now - built;
    }
    [[nodiscard]] bool LogHas(const std::string& part) {
        for (const std::string& line : t->GetLog().Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TestWorld t;
    testing::ScratchFolder scratch_;
    const fs::path file_ = scratch_.Folder() / "prepared.json";
    std::unique_ptr<SlowPicturePreparer> preparer_;
};

TEST_F(ScenePreparation, WaitsFrameByFrameUntilEveryClipOfTheSceneIsPrepared) {
    SlowAudioOutput& out = UseOutput(5);
    auto load = LoadAndBuild();
    ASSERT_TRUE(load->Error().empty()) << load->Error();
    EXPECT_EQ(out.prepared, (std::vector<std::string>{"anim_tune", "anim_blip"}));

    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE("waiting frame " + std::to_string(frame));
        t.Frame();
        EXPECT_FALSE(load->IsDone());
        EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
        EXPECT_TRUE(t->Scenes().IsLoading());
    }
    EXPECT_TRUE(out.played.empty()) << "nothing of the new scene runs before it is live";
    t.Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(out.played, std::vector<std::string>{"anim_tune"});
    EXPECT_FALSE(LogHas("not ready"));
}

TEST_F(ScenePreparation, GoesLiveAfterTheBoundWhenTheOutputNeverGetsReady) {
    UseOutput(-1);
    t->Scenes().SetPreparationBound(std::chrono::milliseconds(30));
    EXPECT_EQ(LoadUntilLive(), std::chrono::milliseconds(30)) << "live at the bound, not before";
    EXPECT_EQ(t->Scenes().Active().name, file_.stem().string());
    EXPECT_TRUE(LogHas(" [engine] warning: scene -1 " + file_.stem().string() +
                       " goes live with its sounds not ready after 0.03 s"))
        << t->GetLog().Lines().back();
}

TEST_F(ScenePreparation, WaitsForEveryPictureTheSceneMayShowAndItsSoundsInOneWait) {
    WriteScene(kPictureScene);
    PutActorController();
    SlowAudioOutput& out = UseOutput(2);
    SlowPicturePreparer& pictures = UsePreparer(5);
    auto load = LoadAndBuild();
    ASSERT_TRUE(load->Error().empty()) << load->Error();
    std::vector<std::string> prepared = pictures.prepared;
    std::sort(prepared.begin(), prepared.end());
    EXPECT_EQ(prepared, (std::vector<std::string>{"anim_open", "anim_shut", "desk_red", "desk_tile", "desk_white",
                                                  "draw_card", "draw_icon"}))
        << "each once, inactive objects' too";
    EXPECT_EQ(out.prepared, std::vector<std::string>{"anim_tune"});

    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE("waiting frame " + std::to_string(frame));
        t.Frame();
        EXPECT_FALSE(load->IsDone());
        EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    }
    t.Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(LogHas("not ready"));
}

TEST_F(ScenePreparation, GoesLiveAfterTheBoundSayingWhatWasNotReady) {
    WriteScene(kPictureScene);
    PutActorController();
    t->Scenes().SetPreparationBound(std::chrono::milliseconds(30));
    struct Case {
        int soundFrames, pictureFrames;  // -1: never ready
        const char* late;
    };
    for (const Case& c : {Case{-1, 0, "sounds"}, Case{0, -1, "pictures"}, Case{-1, -1, "sounds and pictures"}}) {
        SCOPED_TRACE(c.late);
        UseOutput(c.soundFrames);
        UsePreparer(c.pictureFrames);
        EXPECT_EQ(LoadUntilLive(), std::chrono::milliseconds(30)) << "live at the bound, not before";
        EXPECT_EQ(t->Scenes().Active().name, file_.stem().string());
        EXPECT_TRUE(LogHas(" [engine] warning: scene -1 " + file_.stem().string() + " goes live with its " + c.late +
                           " not ready after 0.03 s"));
    }
}

TEST_F(ScenePreparation, ASilentOutputOrNoneKeepsTheLoadAsQuickAsBefore) {
    for (bool hasOutput : {true, false}) {
        SCOPED_TRACE(hasOutput ? "silent output" : "no output");
        if (hasOutput) t->GetServices().audio = std::make_unique<SilentAudioOutput>();
        else t->GetServices().audio.reset();
        auto load = LoadAndBuild();
        t.Frame();
        EXPECT_TRUE(load->IsDone());
    }
}

}  // namespace
}  // namespace plimble
