// The synthesiser that turns sound clips into samples, the game's own sounds, and the
// output that plays them (on SDL's dummy driver: no sound card needed).

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "sdl/SdlAudioOutput.h"
#include "sdl/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/content/AssetReader.h"
#include "platform/services/Services.h"
#include "testing/PollUntil.h"

namespace plimble {
namespace {

using testing::PollUntil;
using testing::TestWorld;

constexpr int kRate = Synthesizer::kSampleRate;
constexpr double kFullScale = 32767;

// A clip of one voice holding one note for the clip's whole length.
AudioClip Tone(Waveform wave, float fromHz, float toHz, float seconds, float volume = 1) {
    AudioClip clip;
    clip.name = "tone";
    clip.length = seconds;
    clip.voices.push_back({wave, volume, 0, 0, 0, {{0, seconds, fromHz, toHz}}});
    return clip;
}

int RisingZeroCrossings(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings;
}

double Peak(const std::vector<std::int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak / kFullScale;
}

TEST(Synthesizer, RendersOneSamplePerTickOfTheClipsLength) {
    TestWorld t;
    EXPECT_EQ(Synthesizer::Render(*t->GetServices().assets->Get<AudioClip>("anim_tune")).size(), 2u * kRate);
    EXPECT_EQ(Synthesizer::Render(*t->GetServices().assets->Get<AudioClip>("sound_verses")).size(), 3u * kRate);
    EXPECT_EQ(Synthesizer::Render(Tone(Waveform::Sine, 440, 440, 0.1f)).size(), 2205u);
    // A note running past the clip's end is cut at the end.
    AudioClip cut = Tone(Waveform::Square, 440, 440, 0.5f);
    cut.voices[0].notes[0].duration = 2;
    EXPECT_EQ(Synthesizer::Render(cut).size(), 11025u);
}

TEST(Synthesizer, TheSameClipAlwaysGivesTheSameSamples) {
    AudioClip clip = Tone(Waveform::Noise, 3000, 500, 0.3f);
    clip.voices.push_back({Waveform::Sawtooth, 0.5f, 0.2f, 6, 0.5f, {{0.1f, 0.2f, 220, 330}}});
    std::vector<std::int16_t> first = Synthesizer::Render(clip);
    EXPECT_GT(Peak(first), 0.1);
    EXPECT_EQ(Synthesizer::Render(clip), first);
}

TEST(Synthesizer, WavesSoundAtTheirPitch) {
    struct Case {
        Waveform wave;
        float fromHz;
        float toHz;
        double cycles;  // in one second
    };
    const Case cases[] = {
        {Waveform::Sine, 440, 440, 440},
        {Waveform::Sine, 261.63f, 261.63f, 261.63},
        {Waveform::Square, 440, 440, 440},
        {Waveform::Triangle, 440, 440, 440},
        {Waveform::Sawtooth, 440, 440, 440},
        // A slide moves by equal musical steps: 660 / ln 4 cycles from 220 Hz to 880 Hz.
        {Waveform::Sine, 220, 880, 660 / std::log(4.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.wave)) + " " + std::to_string(c.fromHz));
        EXPECT_NEAR(RisingZeroCrossings(Synthesizer::Render(Tone(c.wave, c.fromHz, c.toHz, 1))), c.cycles, 1.5);
    }
    // Noise takes a new value as often as its pitch says (counted between the fades, which
    // change every sample).
    std::vector<std::int16_t> noise = Synthesizer::Render(Tone(Waveform::Noise, 1000, 1000, 1));
    int changes = 0;
    for (size_t i = kRate / 10; i < kRate * 9 / 10; ++i) changes += noise[i] != noise[i - 1];
    EXPECT_NEAR(changes, 800, 2);
}

TEST(Synthesizer, NotesFadeInAndOutAndFollowTheVoicesVolumeAndDecay) {
    AudioClip clip = Tone(Waveform::Square, 440, 440, 1, 0.5f);
    clip.voices[0].notes = {{0, 0.5f, 440, 440}, {0.5f, 0.5f, 440, 440}};  // repeated notes stay apart
    std::vector<std::int16_t> s = Synthesizer::Render(clip);
    const size_t half = kRate / 2;
    for (size_t edge : {size_t{0}, half - 1, half, s.size() - 1}) EXPECT_EQ(s[edge], 0) << "sample " << edge;
    // The fades take a few milliseconds: the first and the last millisecond of a note are quiet.
    const size_t ms = kRate / 1000;
    for (size_t from : {size_t{0}, half - ms, half, s.size() - ms})
        EXPECT_LT(Peak(s, from, from + ms), Peak(s) / 2) << "from sample " << from;
    const double full = Peak(Synthesizer::Render(Tone(Waveform::Square, 440, 440, 1, 1)));
    EXPECT_NEAR(Peak(s), full / 2, 0.01);

    AudioClip bell = Tone(Waveform::Sine, 440, 440, 1);
    bell.voices[0].decay = 0.25f;
    std::vector<std::int16_t> b = Synthesizer::Render(bell);
    const size_t tick = kRate / 10;
    EXPECT_NEAR(Peak(b, 3 * tick, 4 * tick) / Peak(b, tick, 2 * tick), std::exp2(-0.2 / 0.25), 0.03);
}

TEST(Synthesizer, LoudMixesAreTurnedDownToTheCeiling) {
    AudioClip clip = Tone(Waveform::Square, 130.81f, 130.81f, 0.5f);
    for (float hz : {164.81f, 196.0f, 261.63f, 329.63f, 392.0f})
        clip.voices.push_back({Waveform::Sawtooth, 1, 0, 0, 0, {{0, 0.5f, hz, hz}}});
    std::vector<std::int16_t> s = Synthesizer::Render(clip);
    EXPECT_NEAR(Peak(s), Synthesizer::kCeiling, 0.001);
    // Clips below the ceiling are left as they are, not brought up to it.
    const double full = Peak(Synthesizer::Render(Tone(Waveform::Sine, 440, 440, 0.5f, 1)));
    EXPECT_LT(full, Synthesizer::kCeiling - 0.1);
    EXPECT_NEAR(Peak(Synthesizer::Render(Tone(Waveform::Sine, 440, 440, 0.5f, 0.5f))), full / 2, 0.001);
}

// Every sound of the game loads, renders to its length, and sounds at a sensible level.
TEST(GameSounds, EveryClipRendersAudiblyBelowTheCeiling) {
    TestWorld t(PLIMBLE_ASSETS_DIR);
    Assets& assets = *t->GetServices().assets;
    std::vector<std::string> files = assets.List("audio");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(file.ends_with(".json"));
        std::shared_ptr<const AudioClip> clip;
        ASSERT_NO_THROW(clip = assets.Get<AudioClip>(file.substr(0, file.size() - 5)));
        std::vector<std::int16_t> s = Synthesizer::Render(*clip);
        EXPECT_EQ(s.size(), Synthesizer::SampleCount(clip->Length()));
        EXPECT_GT(Peak(s), 0.15);
        EXPECT_LE(Peak(s), Synthesizer::kCeiling + 1e-4);
        if (!file.starts_with("song_") && !file.starts_with("music_")) {
            EXPECT_LE(clip->Length(), 1.5f) << "an effect is short";
        }
    }
}

TEST(GameSounds, EachSongLastsAsLongAsItsStory) {
    TestWorld t(PLIMBLE_ASSETS_DIR);
    const std::map<std::string, float> storySeconds = {
        {"song_abc", 81.4f},     {"song_twinkle", 136},    {"song_mary", 127.71f},
        {"song_row", 123},       {"song_tisket", 154.8f},  {"song_skipto", 165.6f},
        {"song_farmer", 110},    {"song_mcdonald", 140},   {"song_yankee", 125},
    };
    for (const auto& [name, seconds] : storySeconds) {
        auto song = t->GetServices().assets->Get<AudioClip>(name);
        EXPECT_GE(song->Length(), seconds) << name;
        EXPECT_LE(song->Length(), seconds + 12) << name << " runs on long after its story";
        EXPECT_GE(song->voices.size(), 2u) << name << ": a melody and an accompaniment";
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A stopped voice fades out well within this, with room for a busy machine's pace, and well
// before any clip here would end by itself.
constexpr std::chrono::milliseconds kStopFade{1000};

size_t SoundLines(World& world) {
    return static_cast<size_t>(std::count_if(world.GetLog().Lines().begin(), world.GetLog().Lines().end(),
                                             [](const std::string& l) { return l.find("[sound]") != std::string::npos; }));
}

TEST(SdlAudioOutput, PlaysAndStopsEachVoiceOnTheDummyDriver) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    TestWorld t;
    auto tune = t->GetServices().assets->Get<AudioClip>("anim_tune");  // 2 s
    auto blip = t->GetServices().assets->Get<AudioClip>("anim_blip");  // 0.25 s
    SdlAudioOutput out;
    ASSERT_TRUE(out.HasDevice());
    EXPECT_EQ(SoundLines(t.world()), 0u);

    out.Play(1, *tune, 0.5f, false);
    out.Play(2, *blip, 1, true);
    EXPECT_EQ(out.PlayingChannels(), 2);
    out.Play(1, *blip, 1, false);  // a voice cuts off its own play, not another's
    EXPECT_EQ(out.PlayingChannels(), 2);
    // On the device's clock: the single blip ends, and the loop plays on for twice its length.
    ASSERT_TRUE(PollUntil([&] { return out.PlayingChannels() == 1; })) << "the single blip never ended";
    EXPECT_FALSE(PollUntil([&] { return out.PlayingChannels() != 1; }, std::chrono::milliseconds(500))) << "the loop ended";
    out.Stop(1);  // not playing: nothing changes
    EXPECT_EQ(out.PlayingChannels(), 1);
    out.Stop(2);
    EXPECT_TRUE(PollUntil([&] { return out.PlayingChannels() == 0; }, kStopFade));

    // More voices than channels at first: the output makes room.
    for (int voice = 10; voice < 40; ++voice) out.Play(voice, *tune, 1, false);
    EXPECT_EQ(out.PlayingChannels(), 30);
    out.Stop(25);
    EXPECT_TRUE(PollUntil([&] { return out.PlayingChannels() == 29; }, kStopFade));
    EXPECT_EQ(SoundLines(t.world()), 0u);
}

TEST(SdlAudioOutput, KeepsRenderedClipsWithinItsBudgetButNeverOneThatSounds) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    TestWorld t;
    Assets& assets = *t->GetServices().assets;
    auto tune = assets.Get<AudioClip>("anim_tune");      // 2 s
    auto verses = assets.Get<AudioClip>("sound_verses");  // 3 s
    auto blip = assets.Get<AudioClip>("anim_blip");      // 0.25 s
    const size_t bytesPerSecond = kRate * sizeof(std::int16_t);
    SdlAudioOutput out(4 * bytesPerSecond);
    ASSERT_TRUE(out.HasDevice());
    out.Play(1, *tune, 1, false);
    out.Play(2, *verses, 1, false);  // over budget, but the tune still sounds
    EXPECT_EQ(out.KeptBytes(), 5 * bytesPerSecond);
    out.Stop(1);
    ASSERT_TRUE(PollUntil([&] { return out.PlayingChannels() == 1; }, kStopFade));
    out.Play(3, *blip, 1, true);  // now the tune, the oldest, goes
    const size_t blipAndVerses = Synthesizer::SampleCount(3.25) * sizeof(std::int16_t);
    EXPECT_EQ(out.KeptBytes(), blipAndVerses);
    out.Play(1, *tune, 1, false);  // and comes back when it plays again, while the others sound
    EXPECT_EQ(out.KeptBytes(), blipAndVerses + 2 * bytesPerSecond);
    EXPECT_EQ(out.PlayingChannels(), 3);
}

// Writes down which clips are rendered and whether on the calling thread, and can hold the
// render of one clip until it is let go.
class RenderWatch {
public:
    explicit RenderWatch(std::string held = {}) : held_(std::move(held)) {}
    RenderWatch(const RenderWatch&) = delete;
    RenderWatch& operator=(const RenderWatch&) = delete;

    SdlAudioOutput::RenderHook Hook() {
        return [this](const AudioClip& clip) {
            std::unique_lock lock(mutex_);
            renders_.emplace_back(clip.name, std::this_thread::get_id() == caller_);
            if (clip.name != held_) return;
            isHeld_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return isOpen_; });
        };
    }
    // Until the held clip's render has begun.
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return isHeld_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        isOpen_ = true;
        changed_.notify_all();
    }
    // Clip names, with "@caller" after those rendered on the test's thread.
    std::vector<std::string> Renders() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [name, onCaller] : renders_) out.push_back(onCaller ? name + "@caller" : name);
        return out;
    }

private:
    const std::string held_;
    const std::thread::id caller_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, bool>> renders_;
    bool isHeld_ = false;
    bool isOpen_ = false;
};

bool WaitPrepared(const SdlAudioOutput& out, const AudioClip& clip) {
    return PollUntil([&] { return out.IsPrepared(clip); });
}

// Whether the thread `tid` of this process sleeps, waiting for something (Linux says so in
// the third field of its stat, after the command's name in brackets).
bool IsAsleep(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S';
}

// Lets `watch` go on another thread once the test's thread waits (in a Play or a close), so
// that the test sees what the wait does.
std::thread OpenOnceWaiting(RenderWatch& watch) {
    return std::thread([&watch, caller = gettid()] {
        PollUntil([&] { return IsAsleep(caller); }, std::chrono::seconds(5));
        watch.Open();
    });
}

AudioClip Song(const char* name, float seconds) {
    AudioClip clip = Tone(Waveform::Triangle, 330, 330, seconds, 0.5f);
    clip.name = name;
    return clip;
}

TEST(SdlAudioOutput, RendersPreparedClipsOnItsWorkerSoThatPlayRendersNothing) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    TestWorld t;
    RenderWatch watch;
    SdlAudioOutput out(SdlAudioOutput::kDefaultKeptBytes, watch.Hook());
    ASSERT_TRUE(out.HasDevice());
    auto blip = t->GetServices().assets->Get<AudioClip>("anim_blip");
    EXPECT_FALSE(out.IsPrepared(*blip)) << "never asked for";
    {
        const AudioClip song = Song("song", 60);
        out.Prepare(song);  // the output keeps its own copy: this one goes at once
        out.Prepare(*blip);
        out.Prepare(song);  // already on its way
        ASSERT_TRUE(WaitPrepared(out, song));
    }
    ASSERT_TRUE(WaitPrepared(out, *blip));
    EXPECT_EQ(watch.Renders(), (std::vector<std::string>{"song", "anim_blip"}));
    EXPECT_EQ(out.KeptBytes(), Synthesizer::SampleCount(60.25) * sizeof(std::int16_t));

    out.Play(1, Song("song", 60), 1, false);
    out.Play(2, *blip, 1, false);
    EXPECT_EQ(out.PlayingChannels(), 2);
    out.Prepare(*blip);  // kept: nothing to do
    EXPECT_EQ(watch.Renders(), (std::vector<std::string>{"song", "anim_blip"}));
    EXPECT_EQ(SoundLines(t.world()), 0u);
}

TEST(SdlAudioOutput, APlayWaitsForTheRenderUnderWayAndRendersAClipStillWaitingItself) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    TestWorld t;
    RenderWatch watch("song");
    SdlAudioOutput out(SdlAudioOutput::kDefaultKeptBytes, watch.Hook());
    ASSERT_TRUE(out.HasDevice());
    auto tune = t->GetServices().assets->Get<AudioClip>("anim_tune");
    const AudioClip song = Song("song", 30);
    out.Prepare(song);
    out.Prepare(*tune);
    watch.WaitUntilHeld();
    EXPECT_FALSE(out.IsPrepared(song));
    EXPECT_FALSE(out.IsPrepared(*tune));

    out.Play(1, *tune, 1, false);  // the worker is busy with the song: the tune renders here
    EXPECT_EQ(watch.Renders(), (std::vector<std::string>{"song", "anim_tune@caller"}));
    std::thread opener = OpenOnceWaiting(watch);
    out.Play(2, song, 1, false);  // waits for the worker's render instead of starting another
    opener.join();
    EXPECT_TRUE(out.IsPrepared(song));
    EXPECT_EQ(watch.Renders(), (std::vector<std::string>{"song", "anim_tune@caller"}));
    EXPECT_EQ(out.PlayingChannels(), 2);
    EXPECT_EQ(out.KeptBytes(), Synthesizer::SampleCount(32) * sizeof(std::int16_t));
}

TEST(SdlAudioOutput, NeverLetsGoOfAClipOnItsWayAndCountsItAgainstTheBudget) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    TestWorld t;
    Assets& assets = *t->GetServices().assets;
    auto tune = assets.Get<AudioClip>("anim_tune");       // 2 s
    auto verses = assets.Get<AudioClip>("sound_verses");  // 3 s
    auto blip = assets.Get<AudioClip>("anim_blip");       // 0.25 s
    const size_t bytesPerSecond = kRate * sizeof(std::int16_t);
    RenderWatch watch("anim_tune");
    SdlAudioOutput out(4 * bytesPerSecond, watch.Hook());
    ASSERT_TRUE(out.HasDevice());
    out.Prepare(*tune);
    watch.WaitUntilHeld();
    out.Prepare(*verses);  // over budget, but one is rendering and the other waits its turn
    EXPECT_EQ(out.KeptBytes(), 5 * bytesPerSecond);
    watch.Open();
    ASSERT_TRUE(WaitPrepared(out, *tune));
    ASSERT_TRUE(WaitPrepared(out, *verses));
    out.Prepare(*blip);  // now the tune, prepared longest ago and not sounding, goes
    EXPECT_EQ(out.KeptBytes(), Synthesizer::SampleCount(3.25) * sizeof(std::int16_t));
    EXPECT_FALSE(out.IsPrepared(*tune));
    EXPECT_TRUE(out.IsPrepared(*verses));
}

TEST(SdlAudioOutput, ClosesWhileRenderingFinishingTheRenderUnderWayAndDroppingTheRest) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    TestWorld t;
    RenderWatch watch("song");
    std::thread opener;
    {
        SdlAudioOutput out(SdlAudioOutput::kDefaultKeptBytes, watch.Hook());
        ASSERT_TRUE(out.HasDevice());
        out.Prepare(Song("song", 30));
        out.Prepare(*t->GetServices().assets->Get<AudioClip>("anim_tune"));
        watch.WaitUntilHeld();
        opener = OpenOnceWaiting(watch);
    }
    opener.join();
    EXPECT_EQ(watch.Renders(), std::vector<std::string>{"song"});
}

TEST(SdlAudioOutput, WithoutADeviceSaysWhyAndPlaysNothing) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no_such_driver");
    TestWorld t;
    auto tune = t->GetServices().assets->Get<AudioClip>("anim_tune");
    SdlAudioOutput out;
    EXPECT_FALSE(out.HasDevice());
    EXPECT_EQ(out.Problem().rfind("no sound device (", 0), 0u) << out.Problem();
    out.Play(1, *tune, 1, true);
    out.Stop(1);
    EXPECT_EQ(out.KeptBytes(), 0u);
    EXPECT_EQ(SoundLines(t.world()), 0u) << "the opening logs nothing: it may run on a worker";
}

}  // namespace
}  // namespace plimble
