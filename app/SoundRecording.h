#pragma once
// The headless run's sound, written as it is mixed to a WAV file (16-bit PCM at the mixer's
// rate and channels). The loop asks for the samples up to the end of each frame in game
// time, so a run's file depends on its frames alone, never on how fast they ran.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace plimble {

class SdlAudioOutput;

class SoundRecording {
public:
    // Opens `path`; Problem() says why it did not.
    SoundRecording(std::string path, SdlAudioOutput& output);
    [[nodiscard]] const std::string& Problem() const { return problem_; }
    // Mixes and writes the frames up to game time `frames` / `fps`.
    void MixUntil(long long frames, int fps);
    // Writes the header's lengths and closes the file; empty on success, else the reason.
    [[nodiscard]] std::string Close();

private:
    void WriteHeader(std::uint32_t dataBytes);

    std::string path_;
    SdlAudioOutput& output_;
    std::ofstream file_;
    std::string problem_;
    std::uint64_t mixedFrames_ = 0;
    std::vector<std::int16_t> buffer_;
};

}  // namespace plimble
