// The mixer that adds up the playing sounds, with or without a device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sdl/SoundMixer.h"

namespace plimble {
namespace {

// `frames` frames of one level, one channel at 22050 Hz unless told.
std::shared_ptr<const MixerSound> Level(std::int16_t level, std::size_t frames, int rate = 22050, int channels = 1) {
    auto sound = std::make_shared<MixerSound>();
    // Samples are interleaved, so the count is frames times channels: 100 frames in two channels
    // take 200 samples.
    sound->samples.assign(frames * static_cast<std::size_t>(channels), level);
    sound->rate = rate;
    sound->channels = channels;
    return sound;
}

std::vector<std::int16_t> Mix(SoundMixer& mixer, std::size_t frames) {
    // Filled with 1, not 0, so that silence in a result proves the mixer wrote the zeros itself.
    std::vector<std::int16_t> out(frames * SoundMixer::kChannels, 1);
    mixer.Mix(out.data(), frames);
    return out;
}

// The bounds count samples, not frames: in stereo output frame f starts at 2 * f. An end past the
// buffer is cut to its size.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

TEST(SoundMixer, StretchesEachSoundToTheOutputsRateAndAddsThemUpAtTheirVolumes) {
    SoundMixer mixer(4);
    mixer.Play(0, Level(1000, 100), 0.5f, false);                 // 100 frames at 22050 Hz: 200 at the output's
    mixer.Play(1, Level(2000, 100, SoundMixer::kRate, 2), 1, false);  // 100 frames at the output's rate
    const std::vector<std::int16_t> out = Mix(mixer, 400);
    // 1000 at half volume plus 2000 at full volume: 500 + 2000 = 2500.
    EXPECT_EQ(out[0], 2500);
    EXPECT_EQ(out[1], 2500) << "one channel sounds on both sides";
    EXPECT_EQ(out[2 * 150], 500) << "the second sound has ended, the first plays on";
    EXPECT_EQ(Peak(out, 2 * 200, out.size()), 0) << "silence after both";
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_FALSE(mixer.IsPlaying(1));

    mixer.Play(2, Level(30000, 10, SoundMixer::kRate), 1, false);
    mixer.Play(3, Level(30000, 10, SoundMixer::kRate), 1, false);
    // The sum is 60000; wrapped to 16 bits it would come out as -5536.
    EXPECT_EQ(Mix(mixer, 1)[0], 32767) << "a sum past full scale is held there, not wrapped";
}

TEST(SoundMixer, LoopsFadesOutAndHoldsStillWhilePaused) {
    SoundMixer mixer(2);
    mixer.Play(0, Level(1000, 10), 1, true);
    // Ten frames stretch to 20 at the output's rate, while samples 1800 to 2000 are frames 900 to
    // 1000, many rounds later.
    EXPECT_EQ(Peak(Mix(mixer, 1000), 1800, 2000), 1000) << "a loop plays on past its length";

    mixer.SetPaused(true);
    EXPECT_EQ(Peak(Mix(mixer, 100), 0, 200), 0);
    EXPECT_TRUE(mixer.IsPlaying(0)) << "paused is still playing";
    mixer.SetPaused(false);

    mixer.FadeOut(0, 0.01f);  // 441 frames
    const std::vector<std::int16_t> fading = Mix(mixer, 1000);
    // Frame 220 is about halfway through the 441, so a straight fade from 1000 is near 500 there.
    EXPECT_LT(fading[2 * 220], 600);
    EXPECT_GT(fading[2 * 220], 400);
    EXPECT_EQ(Peak(fading, 2 * 441, fading.size()), 0);
    // The fade ends the sound for good, even though it was started as a loop.
    EXPECT_FALSE(mixer.IsPlaying(0));
}

}  // namespace
}  // namespace plimble
