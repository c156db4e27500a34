/*
 * Writes mixed sound to a WAV file whose length is unknown until the end. The constructor puts
 * down a header with zero lengths, MixUntil() appends samples behind it, and Close() goes back to
 * fill in the lengths. The first problem is kept in problem_, which stops further mixing and is
 * what Close() returns.
 */
#include "app/SoundRecording.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "sdl/SdlAudioOutput.h"
#include "sdl/SoundMixer.h"

namespace plimble {

namespace {

constexpr std::uint64_t kFrameBytes = sizeof(std::int16_t) * SoundMixer::kChannels;
// The size of what WriteHeader() writes; the two must agree, since the RIFF length is worked out
// from it.
constexpr std::uint32_t kHeaderBytes = 44;
// A WAV file counts its bytes in 32 bits: past this (some 6.7 hours) it cannot say its length.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

// Lowest byte first, as WAV wants: 300 in 2 bytes is 0x2C, 0x01.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

SoundRecording::SoundRecording(std::string path, SdlAudioOutput& output) : path_(std::move(path)), output_(output) {
    file_.open(path_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        problem_ = "cannot write the sound file " + path_ + ": " + std::strerror(errno);
        return;
    }
    WriteHeader(0);
}

void SoundRecording::WriteHeader(std::uint32_t dataBytes) {
    std::string header = "RIFF";
    // The RIFF length leaves out its own first 8 bytes, so it is the data plus 36. kMaxDataBytes
    // keeps this sum within 32 bits.
    Put(header, dataBytes + kHeaderBytes - 8, 4);
    header += "WAVEfmt ";
    Put(header, 16, 4);                                  // the format block's size
    Put(header, 1, 2);                                   // PCM
    Put(header, SoundMixer::kChannels, 2);
    Put(header, SoundMixer::kRate, 4);
    Put(header, SoundMixer::kRate * static_cast<std::uint32_t>(kFrameBytes), 4);
    Put(header, static_cast<std::uint32_t>(kFrameBytes), 2);
    Put(header, 16, 2);                                  // bits a sample
    header += "data";
    Put(header, dataBytes, 4);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
}

void SoundRecording::MixUntil(long long frames, int fps) {
    if (!problem_.empty() || fps <= 0) return;
    // Counted from the start of the run, so rounding down never adds up. Were the rate 100 at 30
    // fps, frames 1, 2 and 3 would end at 3, 6 and 10, mixing 3, 3 and 4.
    const auto until = static_cast<std::uint64_t>(frames) * SoundMixer::kRate / static_cast<std::uint64_t>(fps);
    if (until <= mixedFrames_) return;
    if (until * kFrameBytes > kMaxDataBytes) {
        problem_ = "cannot write the sound file " + path_ + ": the run is longer than a WAV file can hold";
        return;
    }
    const std::uint64_t count = until - mixedFrames_;
    // `count` is in frames, each with one sample per channel.
    buffer_.resize(count * SoundMixer::kChannels);
    output_.MixInto(buffer_.data(), count);
    // WAV is little-endian, as every machine the game builds for.
    file_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size() * sizeof(std::int16_t)));
    mixedFrames_ = until;
}

std::string SoundRecording::Close() {
    // Not open means that opening failed or that Close() has already run.
    if (!file_.is_open()) return problem_;
    if (problem_.empty()) {
        // The new header has the same size as the first, so it covers that one and leaves the
        // samples alone.
        file_.seekp(0);
        WriteHeader(static_cast<std::uint32_t>(mixedFrames_ * kFrameBytes));
    }
    // Buffered bytes only reach the disk on closing, so a full disk shows here.
    file_.close();
    // A stream's failure state stays set, so this also catches a write that failed during the run.
    if (problem_.empty() && !file_) problem_ = "cannot write the sound file " + path_ + ": the write failed (is the disk full?)";
    return problem_;
}

}  // namespace plimble
