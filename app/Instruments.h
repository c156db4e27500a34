#pragma once
// The desktop's sampled instruments for the songs: the build's SoundFont.

#include <memory>

namespace plimble {

class ClipRenderer;

[[nodiscard]] std::shared_ptr<ClipRenderer> GameInstruments();

}  // namespace plimble
