#pragma once
// Decodes downloaded PNG and JPEG bytes into a Texture (RGBA, rows from the top) with
// SDL_image, from memory. Other formats are refused: only these two come from the web. So is
// a picture larger than kMaxPictureSide on either side, read from its header before any
// pixel is: a few kilobytes can claim a picture of gigabytes.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace plimble {

struct DecodedImage {
    std::shared_ptr<const Texture> picture;  // null when the bytes did not decode
    std::string error;                       // why, when picture is null
};

// Pixels; no ad picture needs more, and it is the largest texture phones commonly take.
constexpr int kMaxPictureSide = 4096;

// `name` (the address the bytes came from) names the texture and appears in the error.
// Safe on any thread once PrepareImageDecoding has run.

[[nodiscard]] DecodedImage DecodeImage(std::string_view bytes, const std::string& name);

// SDL_image sets its formats up at their first use, unguarded: call this on the main thread
// before pictures are decoded on another. Later calls do nothing, and SDL_image is loaded by
// the first, so that a run that decodes no picture never loads it.
void PrepareImageDecoding();
// Frees what decoding kept for the calling thread (SDL's error text): call it as a thread
// that decoded pictures ends.
void EndImageDecodingThread();

}  // namespace plimble
