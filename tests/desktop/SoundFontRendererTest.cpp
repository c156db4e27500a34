// The songs' sampled instruments: the build's SoundFont through FluidSynth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TestWorld.h"
#include "desktop/SoundFontRenderer.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/services/Services.h"
#include "sdl/Synthesizer.h"

namespace plimble {
namespace {

TEST(SoundFontRenderer, PlaysArrangedSongsNearTheOscillatorsLoudnessTheSameEveryTime) {
    testing::TestWorld t(PLIMBLE_ASSETS_DIR);
    const auto song = t->GetServices().assets->Get<AudioClip>("song_skipto");
    SoundFontRenderer instruments(PLIMBLE_SOUNDFONT_FILE);
    // Stops the test here if the SoundFont did not load, since Takes then refuses every clip and
    // the checks on the render would mean little.
    ASSERT_TRUE(instruments.Takes(*song));

    const MixerSound sound = instruments.Render(*song);
    EXPECT_EQ(sound.rate, SoundFontRenderer::kRate);
    ASSERT_EQ(sound.channels, 1);
    // One channel makes frames and samples the same count, so the length must match the song's to
    // the nearest frame.
    EXPECT_EQ(sound.Frames(), static_cast<std::size_t>(std::llround(song->Length() * SoundFontRenderer::kRate)));
    int peak = 0;
    for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(int{s}));
    // 0.3 * 32767 is 9830.1, so the loudest sample must reach at least 9831, which a silent or
    // very faint render fails.
    EXPECT_GT(peak, 0.3 * 32767);
    EXPECT_LE(peak, std::lround(Synthesizer::kCeiling * 32767));
    EXPECT_NE(sound.samples, Synthesizer::Render(*song)) << "the SoundFont's instruments, not the oscillators";
    // Uses the same renderer again, so notes or echoes still sounding from the first render would
    // change these samples.
    EXPECT_EQ(instruments.Render(*song).samples, sound.samples) << "a render starts from a reset synthesiser";
}

TEST(SoundFontRenderer, LeavesClipsWithoutInstrumentsAndEveryClipWithoutItsSoundFontToTheOscillators) {
    testing::TestWorld t(PLIMBLE_ASSETS_DIR);
    const auto song = t->GetServices().assets->Get<AudioClip>("song_mary");
    const auto effect = t->GetServices().assets->Get<AudioClip>("balloon_pop");
    // The SoundFont is present here, so the refusal comes from the clip itself.
    EXPECT_FALSE(SoundFontRenderer(PLIMBLE_SOUNDFONT_FILE).Takes(*effect));
    // A missing file does not stop construction; it shows only when Takes answers false.
    EXPECT_FALSE(SoundFontRenderer(PLIMBLE_TEST_FIXTURES "/no-such.sf2").Takes(*song));
}

}  // namespace
}  // namespace plimble
