#pragma once
// Where sound sources send their clips. The silent output keeps the same timing: a source's
// playing state follows the game clock, never the sound device.

namespace plimble {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
};

}  // namespace plimble
