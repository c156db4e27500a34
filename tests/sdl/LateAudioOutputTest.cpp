// The sound device opened late: what the game asks before it is open is done once it is, and
// a machine without one stays silent with one warning.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "sdl/LateAudioOutput.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "testing/PollUntil.h"

namespace plimble {
namespace {

using testing::PollUntil;
using testing::TestWorld;

// Every call as a line: "play 1 song 0.5 loop", "stop 2", "prepare song", "pause 1".
class Recorder final : public AudioOutput {
public:
    // Keeps a reference to the caller's list, so the list must outlive the recorder and can be
    // read without access to the recorder itself.
    explicit Recorder(std::vector<std::string>& calls) : calls_(calls) {}
    void Play(int voice, const AudioClip& clip, float volume, bool loop) override {
        calls_.push_back("play " + std::to_string(voice) + " " + clip.name + " " + Volume(volume) + (loop ? " loop" : ""));
    }
    void Stop(int voice) override { calls_.push_back("stop " + std::to_string(voice)); }
    void SetVolume(int voice, float volume) override { calls_.push_back("volume " + std::to_string(voice) + " " + Volume(volume)); }
    void Prepare(const AudioClip& clip) override { calls_.push_back("prepare " + clip.name); }
    [[nodiscard]] bool IsPrepared(const AudioClip&) const override { return true; }
    void SetPaused(bool isPaused) override { calls_.push_back(std::string("pause ") + (isPaused ? "1" : "0")); }

private:
    // Whole percent, cut off rather than rounded, so 0.5 is written as "50" and 0.25 as "25".
    static std::string Volume(float v) { return std::to_string(static_cast<int>(v * 100)); }
    std::vector<std::string>& calls_;
};

AudioClip Clip(const char* name, float seconds) {
    AudioClip clip;
    clip.name = name;
    clip.length = seconds;
    return clip;
}

// An opening that ends when the test lets it, with a device or without.
struct Opening {
    // Declared before the output, as is the promise, because the opening uses both. Members are
    // destroyed in reverse order, so the output goes first.
    std::vector<std::string> calls;
    std::promise<bool> hasDevice;
    LateAudioOutput output{[this](std::string& problem) -> std::unique_ptr<AudioOutput> {
        // Blocks the opening until the test sets the promise. A promise hands out its future only
        // once, so a second run of this function would throw.
        if (hasDevice.get_future().get()) return std::make_unique<Recorder>(calls);
        problem = "no sound device (none here)";
        return nullptr;
    }};
};

TEST(LateAudioOutput, DoesWhatWasAskedBeforeTheDeviceOpenedOnceItIs) {
    TestWorld t;
    Opening o;
    const AudioClip song = Clip("song", 100), tap = Clip("tap", 100), gone = Clip("gone", 0.001f), cut = Clip("cut", 100);
    o.output.Prepare(song);
    o.output.Prepare(song);
    EXPECT_FALSE(o.output.IsPrepared(song)) << "a load waits for the device";
    o.output.Play(1, song, 0.5f, true);
    o.output.Play(2, cut, 1, false);
    o.output.Stop(2);
    o.output.Play(3, Clip("first", 100), 1, false);
    o.output.Play(3, tap, 1, false);
    o.output.SetVolume(3, 0.25f);
    o.output.Play(4, gone, 1, false);
    // Taken after Play returned, so it is no earlier than the moment the output was asked. Once
    // more than the clip's length has passed since, the clip is over by the output's reckoning
    // too.
    const auto goneAsked = LateAudioOutput::Clock::now();
    o.output.SetPaused(true);

    o.output.Open();
    ASSERT_TRUE(PollUntil([&] {
        return LateAudioOutput::Clock::now() - goneAsked > std::chrono::duration<double>(gone.Length());
    })) << "the short clip ends meanwhile, on the output's clock";
    // The opening is still waiting on the promise, so nothing may have reached a device yet.
    EXPECT_FALSE(o.output.IsSettled());
    EXPECT_TRUE(o.calls.empty());
    o.hasDevice.set_value(true);
    ASSERT_TRUE(PollUntil([&] { return o.output.IsSettled(); }));
    // What is left of the requests, not a replay of them: song is prepared once though asked
    // twice, voice 2 was stopped, voice 3 has only its latest clip at its latest volume, and voice
    // 4 has run out. The pause comes before the plays, so nothing sounds in between.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"prepare song", "pause 1", "play 1 song 50 loop", "play 3 tap 25"}));

    o.calls.clear();
    o.output.Stop(1);
    EXPECT_TRUE(o.output.IsPrepared(song));
    EXPECT_EQ(o.calls, std::vector<std::string>{"stop 1"}) << "from now on straight to the device";
    EXPECT_TRUE(t->GetLog().Lines().empty());
}

TEST(LateAudioOutput, WithoutADeviceWarnsOnceAndStaysSilent) {
    TestWorld t;
    Opening o;
    const AudioClip song = Clip("song", 100);
    o.output.Play(1, song, 1, true);
    o.output.Open();
    // Must change nothing: a second opening would ask for the future again, and a second warning
    // would fail the log check below.
    o.output.Open();
    o.hasDevice.set_value(false);
    o.output.WaitUntilSettled();
    ASSERT_TRUE(o.output.IsSettled());
    // Requests made after the failed opening are accepted and add nothing to the log.
    o.output.Play(1, song, 1, true);
    o.output.Prepare(song);
    EXPECT_TRUE(o.output.IsPrepared(song)) << "nothing to wait for";
    EXPECT_EQ(t->GetLog().Lines(),
              std::vector<std::string>{"0.000 [sound] warning: no sound device (none here); the game plays silently"});
}

TEST(LateAudioOutput, NeverOpenedTouchesNoDevice) {
    bool isOpened = false;
    {
        LateAudioOutput output([&](std::string&) -> std::unique_ptr<AudioOutput> {
            isOpened = true;
            return nullptr;
        });
        output.Play(1, Clip("song", 100), 1, true);
        // Has to return even though no opening is under way; waiting for one would hang here.
        output.WaitUntilSettled();
        EXPECT_FALSE(output.IsSettled());
    }
    // Checked after the scope closes, so destroying an output that was never opened is covered
    // too.
    EXPECT_FALSE(isOpened);
}

}  // namespace
}  // namespace plimble
