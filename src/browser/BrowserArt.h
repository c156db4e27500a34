#pragma once
// The browser's drawing of the art's SVG (web/browser-art.js): the page loads each picture and
// draws it on a canvas at the size asked, and its pixels are copied into the game's memory
// once it is ready.

#include "sdl/ArtRasteriser.h"

namespace plimble {

class BrowserArt final : public ArtRasteriser {
public:
    void Want(const std::string& name, SDL_Point size) override;
    [[nodiscard]] State StateOf(const std::string& name) const override;
    [[nodiscard]] SDL_Surface* Take(const std::string& name) override;
};

}  // namespace plimble
