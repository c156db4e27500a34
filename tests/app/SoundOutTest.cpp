// --sound-out: a headless run's mixed sound in a WAV file, frame by frame in game time.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/services/Services.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

// Runs the game headless with its sound written to a WAV file, then judges that file's samples.
// Record does one run, keeps the raw bytes for byte-for-byte comparison and returns the parsed
// sound. The song tests read the scene's start from the run's log and add it to the clip's own
// times, and FrameAt turns the sum into a position in the sound. Samples lie in left and right
// pairs, so a frame position is doubled before it indexes them.
struct Wav {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

template <class T>
T At(const std::string& bytes, std::size_t offset) {
    // Copied byte by byte because the offset may not be aligned for T. The caller must have
    // checked that the bytes reach that far.
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

Wav ParseWav(const std::string& bytes) {
    Wav wav;
    // The length test comes first because At checks no bounds. Both stored sizes must agree with
    // the file: 1044 bytes need 1000 at offset 40 and 1036 at offset 4. Anything else returns the
    // empty Wav, whose rate of 0 fails the caller's checks.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || At<std::uint32_t>(bytes, 40) != bytes.size() - 44 ||
        At<std::uint32_t>(bytes, 4) != bytes.size() - 8)
        return wav;
    wav.channels = At<std::uint16_t>(bytes, 22);
    wav.rate = At<std::uint32_t>(bytes, 24);
    wav.bits = At<std::uint16_t>(bytes, 34);
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

class SoundOut : public testing::HeadlessRun {
protected:
    Wav Record(const std::string& name, std::vector<std::string> args) {
        // The name keys the data folder, log and sound file, so runs within one test need
        // different names to stay apart.
        args.insert(args.end(), {"--headless", "--offline", "--data-dir", Path("data-" + name), "--log", Path(name + ".log"),
                                 "--sound-out", Path(name + ".wav")});
        auto [code, err] = Run(args);
        EXPECT_EQ(code, 0) << err;
        bytes_[name] = ReadBytes(Path(name + ".wav"));
        return ParseWav(bytes_[name]);
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators keep whitespace bytes; a file that cannot be opened gives an
        // empty string, which ParseWav rejects.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::map<std::string, std::string> bytes_;
};

TEST_F(SoundOut, WritesTheRunsSoundInGameTimeTheSameEveryRun) {
    const Wav a = Record("a", {"--scene", "RhymesMary", "--seconds", "3", "--fps", "30"});
    // At this rate a game frame lasts 44100 / 30 = 1470 sound frames, so 91 of them in stereo make
    // 267540 samples.
    ASSERT_EQ(a.rate, 44100u);
    ASSERT_EQ(a.channels, 2);
    ASSERT_EQ(a.bits, 16);
    // Frames 0 to 90 at 30 a second: 91 frames' worth, however fast they ran.
    EXPECT_EQ(a.samples.size(), 91u * 44100 / 30 * 2);
    int peak = 0;
    for (std::int16_t s : a.samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 1000) << "the song is heard";
    Record("b", {"--scene", "RhymesMary", "--seconds", "3", "--fps", "30"});
    EXPECT_EQ(bytes_["a"], bytes_["b"]) << "identical runs give identical files";
}

// Seconds of the run at which the log says `scene` went live.
std::optional<double> ActiveAt(const std::string& log, const std::string& scene) {
    std::smatch m;
    // The scene name goes into the pattern unescaped, so it must hold no regex characters. The
    // first match wins: "1.250 [engine] scene 3 RhymesRow active" gives 1.25.
    if (!std::regex_search(log, m, std::regex("(\\d+\\.\\d+) \\[engine\\] scene \\d+ " + scene + " active"))) return std::nullopt;
    return std::stod(m[1]);
}

// Negative times become 0 before the cast, which is undefined for a negative double. Fractions are
// cut off: 0.5 s is frame 22050.
std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * 44100); }

// Root mean square of both channels' samples over frames [from, to).
double Loudness(const Wav& wav, std::size_t from, std::size_t to) {
    // A range running past the recording is measured on what is left; an empty one gives 0, which
    // also avoids dividing by zero.
    to = std::min(to, wav.samples.size() / 2);
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i) sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    return std::sqrt(sum / static_cast<double>(2 * (to - from)));
}

struct Song {
    const char* scene;
    const char* clip;
};

// GoogleTest finds this by argument lookup and names the scene in its messages instead of dumping
// the struct's bytes.
void PrintTo(const Song& song, std::ostream* out) { *out << song.scene; }

class Songs : public SoundOut, public ::testing::WithParamInterface<Song> {};

TEST_P(Songs, AreHeardToTheHandOverThenSilentVaryVerseByVerseAndFollowTheMusicSwitch) {
    testing::TestWorld t(PLIMBLE_ASSETS_DIR);
    const auto clip = t->GetServices().assets->Get<AudioClip>(GetParam().clip);
    // The comparison further down looks up verses 0 and 1.
    ASSERT_GE(clip->verses, 2);
    // A length of 30.7 s gives "34", leaving over three seconds beyond the song's length for the
    // scene's start and the silence check.
    const std::string seconds = std::to_string(static_cast<int>(clip->length) + 4);
    // The song alone (the scene's effects switched off), the effects alone, and both.
    const auto record = [&](const std::string& name, bool music, bool effects) {
        // This must be the folder Record passes as --data-dir, filled before the run starts so
        // that the game finds the switches there.
        std::filesystem::create_directories(Path("data-" + name));
        Write("data-" + name + "/preferences.json",
              std::string("{\"music\": ") + (music ? "true" : "false") + ", \"soundEffects\": " + (effects ? "true" : "false") + "}");
        return Record(name, {"--scene", GetParam().scene, "--seconds", seconds});
    };
    const Wav song = record("song", true, false);
    const Wav effects = record("effects", false, true);
    const Wav both = record("both", true, true);
    const std::optional<double> start = ActiveAt(Read(Path("song.log")), GetParam().scene);
    ASSERT_TRUE(start) << Read(Path("song.log"));

    constexpr double kWindow = 1;   // seconds: longer than any rest of every voice at once
    constexpr double kHeard = 300;  // root mean square, of full scale's 32767
    // Windows overlap by half, so a quiet stretch of 1.5 s always contains a whole window wherever
    // it falls.
    for (double at = *start; at + kWindow <= *start + clip->handOver; at += kWindow / 2)
        ASSERT_GT(Loudness(song, FrameAt(at), FrameAt(at + kWindow)), kHeard) << "quiet at " << at - *start << " s of the song";
    EXPECT_EQ(Loudness(song, FrameAt(*start + clip->length + 0.05), song.samples.size() / 2), 0) << "sound after the song";

    // The first two verses, as long as a verse each: the second is not the first again.
    auto verseStart = [&](int verse) {
        // The clip must have a note of this verse, since the search result is dereferenced at
        // once.
        return std::find_if(clip->sung.begin(), clip->sung.end(), [&](const SungNote& n) { return n.verse == verse; })->start;
    };
    const std::size_t first = FrameAt(*start + verseStart(0)), second = FrameAt(*start + verseStart(1));
    double difference = 0, energy = 0;
    // Pairs each sample of the first verse with the one equally far into the second; the second
    // must start later, as the subtraction is unsigned.
    for (std::size_t i = 0; i < 2 * (second - first); ++i) {
        const double a = song.samples[2 * first + i], b = song.samples[2 * second + i];
        difference += (a - b) * (a - b);
        energy += a * a;
    }
    // Measured against the first verse's energy, so volume does not matter: samples of 100 against
    // 50 differ by 2500, above 0.2 * 10000, while 100 against 60 give only 1600.
    EXPECT_GT(difference, 0.2 * energy) << "the second verse sounds as the first";

    // With the music switched off, what is heard is the effects alone: both less the song.
    ASSERT_EQ(effects.samples.size(), song.samples.size());
    // Equal lengths are asserted, not just expected, because the loop indexes all three recordings
    // together.
    ASSERT_EQ(both.samples.size(), song.samples.size());
    std::size_t apart = 0;
    // A difference of 1 is let pass: 500 against 300 + 199 is not counted, 500 against 300 + 198
    // is.
    for (std::size_t i = 0; i < both.samples.size(); ++i)
        apart += std::abs(int{both.samples[i]} - int{song.samples[i]} - int{effects.samples[i]}) > 1 ? 1 : 0;
    EXPECT_LT(apart, both.samples.size() / 1000) << "the music switch silences more or less than the music";
}

// The scene becomes the last part of each test's name, so scenes must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rhymes, Songs,
                         ::testing::Values(Song{"RhymesABCSong", "song_abc"}, Song{"RhymesTwinkle", "song_twinkle"},
                                           Song{"RhymesMary", "song_mary"}, Song{"RhymesRow", "song_row"},
                                           Song{"RhymesTisket", "song_tisket"}, Song{"RhymesSkipToMy", "song_skipto"},
                                           Song{"RhymesFarmerDell", "song_farmer"}, Song{"RhymesMcDonald", "song_mcdonald"},
                                           Song{"RhymesYankee", "song_yankee"}),
                         [](const ::testing::TestParamInfo<Song>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace plimble
