// A background scene load hands the new scene's sounds to the audio output ahead and goes
// live only once they are ready, or once it has waited long enough.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"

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

// Two sources of one clip, one on an inactive child, one of another clip on an inactive
// root, and one with no clip at all.
constexpr const char* kSoundScene = R"({ "objects": [
  { "name": "Song", "components": [ { "type": "SoundSource", "clip": "anim_tune", "playOnEnable": true } ],
    "children": [
      { "name": "Echo", "active": false, "components": [ { "type": "SoundSource", "clip": "anim_tune" } ] } ] },
  { "name": "Later", "active": false, "components": [ { "type": "SoundSource", "clip": "anim_blip" } ] },
  { "name": "Mute", "components": [ { "type": "SoundSource" } ] }
] })";

class ScenePreparation : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = fs::temp_directory_path() / ("plimble-prepare-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::ofstream(file_) << kSoundScene;
    }
    void TearDown() override { fs::remove(file_); }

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
    [[nodiscard]] bool LogHas(const std::string& part) {
        for (const std::string& line : t->GetLog().Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TestWorld t;
    fs::path file_;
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
    auto load = LoadAndBuild();
    const auto builtAt = std::chrono::steady_clock::now();
    int waited = 0;
    while (!load->IsDone() && waited < 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        t.Frame();
        ++waited;
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_GE(std::chrono::steady_clock::now() - builtAt, std::chrono::milliseconds(30));
    EXPECT_EQ(t->Scenes().Active().name, file_.stem().string());
    EXPECT_TRUE(LogHas(" [engine] warning: scene -1 " + file_.stem().string() +
                       " goes live with its sounds not ready after 0.03 s"))
        << t->GetLog().Lines().back();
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
