#pragma once
// Which rows of a picture show anything and which hide what is under them, read once from its
// pixels when its texture is made. The renderer leaves out what a picture's opaque rows cover
// and the picture's own empty rows, and copies opaque rows without blending: the same pixels,
// less to fill (the sky and the hills of a scene are most of a frame's pixels).

#include <SDL.h>

#include <limits>

namespace plimble {

struct PictureRows {
    // Rows [shownTop, shownBottom) hold every pixel that is not fully transparent; the rows
    // [opaqueTop, opaqueBottom), the longest such run, are fully opaque. Rows count from the top.
    int shownTop = 0;
    int shownBottom = std::numeric_limits<int>::max();
    int opaqueTop = 0;
    int opaqueBottom = 0;

    // Of ARGB8888 pixels; for any other format, nothing known: every row shown, none opaque.
    [[nodiscard]] static PictureRows Of(const SDL_Surface& pixels);
};

}  // namespace plimble
