#pragma once
// Art drawn from its SVG while the game runs, by a front end that can (the browser draws it on
// a canvas), in place of the pictures the build baked. A picture is asked for at a size in
// pixels, drawn asynchronously, and its pixels are taken once it is ready. Main thread only.

#include <SDL.h>

#include <string>

namespace plimble {

class ArtRasteriser {
public:
    enum class State { Loading, Ready, Failed };

    virtual ~ArtRasteriser() = default;

    // Starts drawing the picture at `size` pixels, unless it is being drawn or ready already.
    virtual void Want(const std::string& name, SDL_Point size) = 0;
    // Failed also for a picture not asked for, or taken since.
    [[nodiscard]] virtual State StateOf(const std::string& name) const = 0;
    // A ready picture's pixels, RGBA32 at the size asked for, which the rasteriser lets go of;
    // null when there is no memory for them.
    [[nodiscard]] virtual SDL_Surface* Take(const std::string& name) = 0;
};

}  // namespace plimble
