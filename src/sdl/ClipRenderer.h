#pragma once
// Renders the clips the game's own synthesiser should not: the songs, played on sampled
// instruments where the platform has them (the desktop's SoundFont synthesiser). The audio
// output asks Takes for each clip and renders the others with the Synthesizer. Render may
// be called from the output's worker thread and from the main thread; it guards itself.

#include "sdl/SoundMixer.h"

namespace plimble {

struct AudioClip;

class ClipRenderer {
public:
    virtual ~ClipRenderer() = default;
    [[nodiscard]] virtual bool Takes(const AudioClip& clip) const = 0;
    // The rate and channels Render gives, to reckon its bytes ahead.
    [[nodiscard]] virtual int Rate() const = 0;
    [[nodiscard]] virtual int Channels() const = 0;
    [[nodiscard]] virtual MixerSound Render(const AudioClip& clip) = 0;
};

}  // namespace plimble
