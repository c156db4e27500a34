// --sound-out: a headless run's mixed sound in a WAV file, frame by frame in game time.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

struct Wav {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

Wav ParseWav(const std::string& bytes) {
    Wav wav;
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
        args.insert(args.end(), {"--headless", "--offline", "--data-dir", Path("data-" + name), "--log", Path(name + ".log"),
                                 "--sound-out", Path(name + ".wav")});
        auto [code, err] = Run(args);
        EXPECT_EQ(code, 0) << err;
        bytes_[name] = ReadBytes(Path(name + ".wav"));
        return ParseWav(bytes_[name]);
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::map<std::string, std::string> bytes_;
};

TEST_F(SoundOut, WritesTheRunsSoundInGameTimeTheSameEveryRun) {
    const Wav a = Record("a", {"--scene", "RhymesMary", "--seconds", "3", "--fps", "30"});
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

}  // namespace
}  // namespace plimble
