#pragma once
// Whether the machine has a graphics device that OpenGL could draw with. Without one, Mesa's
// OpenGL is llvmpipe, a software rasteriser: it takes longer to start than SDL's own software
// renderer (some 120 ms under Xvfb), keeps about 65 MB of code resident and a second copy of
// every texture, and draws no faster.

#include <string>

namespace plimble {

// True when `devFolder` (normally "/dev") has a DRM device node or an NVIDIA control node,
// the ways a Linux graphics driver shows itself to OpenGL.
[[nodiscard]] bool HasGraphicsDevice(const std::string& devFolder = "/dev");

}  // namespace plimble
