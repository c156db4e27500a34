#pragma once
// Adds up the sounds playing on its channels into the output's samples: 16-bit, interleaved,
// at the output's rate and channel count. A sound is kept at its own rate and channel count
// (the synthesiser's clips are one channel at 22050 Hz) and stretched to the output's as it
// is mixed. The mixer knows no device: the sound device's callback asks it for each buffer,
// and a headless run asks it for each frame's samples in game time, so both hear the same.
// Not thread-safe: whoever shares it with a device's thread holds the device's lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plimble {

struct MixerSound {
    std::vector<std::int16_t> samples;  // interleaved frames
    int rate = 22050;                   // frames per second
    int channels = 1;                   // 1 or 2
    [[nodiscard]] std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

class SoundMixer {
public:
    static constexpr int kRate = 44100;  // frames per second of the output
    static constexpr int kChannels = 2;

    explicit SoundMixer(int channels);

    [[nodiscard]] int ChannelCount() const { return static_cast<int>(channels_.size()); }
    // Grows to `count` channels (it never shrinks while sounds may be playing on them).
    void SetChannelCount(int count);

    // Starts `sound` on `channel` from its beginning, cutting off what played there.
    void Play(int channel, std::shared_ptr<const MixerSound> sound, float volume, bool loop);
    void SetVolume(int channel, float volume);
    // Fades the channel to silence over `seconds`, then stops it.
    void FadeOut(int channel, float seconds);
    void StopAll();
    // Playing or paused, not yet at its end.
    [[nodiscard]] bool IsPlaying(int channel) const;
    [[nodiscard]] const MixerSound* SoundOn(int channel) const;
    // A paused mixer writes silence and keeps every channel where it is.
    void SetPaused(bool isPaused) { isPaused_ = isPaused; }

    // Writes the next `frames` frames (frames times kChannels samples) to `out`.
    void Mix(std::int16_t* out, std::size_t frames);

private:
    struct Channel {
        std::shared_ptr<const MixerSound> sound;
        double position = 0;       // in the sound's frames
        float volume = 1;
        bool loop = false;
        double fadeLeft = 0;       // output frames until a fade-out ends; 0: none
        double fadeLength = 0;
    };
    // The sound's frame `frame` on output channel `side`, its samples linearly between frames.
    static float SampleAt(const MixerSound& sound, double frame, int side, bool loop);

    std::vector<Channel> channels_;
    std::vector<float> sum_;
    bool isPaused_ = false;
};

}  // namespace plimble
