#pragma once
// Plays the songs' voices on sampled instruments: a General MIDI SoundFont through FluidSynth.
// The song's note lists are turned into note events here (each voice's instrument on a MIDI
// channel of its own, drums on the percussion channel) and rendered ahead, whole, on the
// output's worker while the scene loads: a long song takes a few tenths of a second. Rendering
// as it plays would keep the synthesiser in the sound device's callback. The samples are one
// channel at 22050 Hz, as the synthesiser's (stereo would double the longest song's 7.4 MB and
// the window's peak memory with it), at a gain that brings the songs near the oscillators'
// loudness, under a ceiling no sample passes.
//
// FluidSynth and what it links (some sixty libraries) are opened on the first render, not
// at start-up; without the library or the SoundFont the clip is played on the oscillators.
// Each render loads the SoundFont afresh (some 50 ms for the 6 MB one), so every render of a
// clip gives the same samples.

#include <memory>
#include <mutex>
#include <string>

#include "sdl/ClipRenderer.h"

namespace plimble {

class SoundFontRenderer final : public ClipRenderer {
public:
    static constexpr int kRate = 22050;

    explicit SoundFontRenderer(std::string soundFont);
    ~SoundFontRenderer() override;
    SoundFontRenderer(const SoundFontRenderer&) = delete;
    SoundFontRenderer& operator=(const SoundFontRenderer&) = delete;

    // A clip whose voices name instruments, while the SoundFont is there.
    [[nodiscard]] bool Takes(const AudioClip& clip) const override;
    [[nodiscard]] int Rate() const override { return kRate; }
    [[nodiscard]] int Channels() const override { return 1; }
    [[nodiscard]] MixerSound Render(const AudioClip& clip) override;

private:
    struct Library;
    class Synth;
    // FluidSynth's functions, or null (with a warning, once) when the library cannot be opened.
    const Library* Opened();

    const std::string soundFont_;
    const bool hasSoundFont_;
    std::mutex mutex_;
    std::unique_ptr<Library> library_;
    bool isTried_ = false;
    bool isSoundFontReported_ = false;
};

}  // namespace plimble
