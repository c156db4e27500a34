/*
 * Scans the alpha of a surface row by row, first trimming the empty rows at the top and bottom,
 * then finding the longest run of opaque rows between them.
 */
#include "sdl/PictureRows.h"

#include <algorithm>
#include <cstdint>

namespace plimble {

namespace {

constexpr uint32_t kAlpha = 0xff000000u;

// The pitch is in bytes and may exceed four per pixel, so the offset is added before the cast to
// pixels.
const uint32_t* Row(const SDL_Surface& pixels, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels.pixels) + static_cast<ptrdiff_t>(y) * pixels.pitch);
}

bool IsEmpty(const SDL_Surface& pixels, int y) {
    const uint32_t* row = Row(pixels, y);
    return std::none_of(row, row + pixels.w, [](uint32_t p) { return (p & kAlpha) != 0; });
}

bool IsOpaque(const SDL_Surface& pixels, int y) {
    const uint32_t* row = Row(pixels, y);
    return std::all_of(row, row + pixels.w, [](uint32_t p) { return (p & kAlpha) == kAlpha; });
}

}  // namespace

PictureRows PictureRows::Of(const SDL_Surface& pixels) {
    if (!pixels.format || pixels.format->format != SDL_PIXELFORMAT_ARGB8888 || !pixels.pixels) return {};
    PictureRows rows;
    rows.shownTop = 0;
    while (rows.shownTop < pixels.h && IsEmpty(pixels, rows.shownTop)) ++rows.shownTop;
    // In a wholly transparent picture shownTop has already reached h, so the range is empty: [4,
    // 4) for four rows.
    rows.shownBottom = pixels.h;
    while (rows.shownBottom > rows.shownTop && IsEmpty(pixels, rows.shownBottom - 1)) --rows.shownBottom;
    for (int y = rows.shownTop; y < rows.shownBottom;) {
        if (!IsOpaque(pixels, y)) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < rows.shownBottom && IsOpaque(pixels, y)) ++y;
        // Strictly longer, so the topmost of equal runs stays: opaque rows 2-4 and 7-9 give [2,
        // 5).
        if (y - top > rows.opaqueBottom - rows.opaqueTop) {
            rows.opaqueTop = top;
            rows.opaqueBottom = y;
        }
    }
    return rows;
}

}  // namespace plimble
