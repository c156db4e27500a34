#pragma once
// Decodes downloaded PNG and JPEG bytes into a Texture (RGBA, rows from the top) with
// SDL_image, from memory. Other formats are refused: only these two come from the web.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace plimble {

struct DecodedImage {
    std::shared_ptr<const Texture> picture;  // null when the bytes did not decode
    std::string error;                       // why, when picture is null
};

// `name` (the address the bytes came from) names the texture and appears in the error.
[[nodiscard]] DecodedImage DecodeImage(std::string_view bytes, const std::string& name);

}  // namespace plimble
