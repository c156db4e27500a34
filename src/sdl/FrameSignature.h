#pragma once
// A cheap fingerprint of what a frame shows, so that a frame like the last one drawn need not be
// drawn or presented again (a still screen then costs next to nothing). It takes in everything
// the scene renderer draws from: the target's size, the main camera, each item of the draw list
// with its clip (a sprite's picture, placement and tint; each particle of a burst; an image's
// picture, box and tint; a text's string, size, alignment, box and colour), the ad SDK's banners
// and full-screen ad, and the notice's text. Equal signatures stand for the same pixels, bar a
// 64-bit hash collision.

#include <cstdint>
#include <optional>
#include <string>

namespace plimble {

class AdSdk;
class DrawList;

class FrameSignature {
public:
    // Of a frame of `list` (built) on a target of `width` by `height` pixels.
    [[nodiscard]] static uint64_t Of(const DrawList& list, int width, int height, const AdSdk* ads,
                                     const std::optional<std::string>& notice);
};

}  // namespace plimble
