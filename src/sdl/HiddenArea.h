#pragma once
// The part of the target that the items drawn later hide, built front to back: an item's
// pixels there need not be drawn, since opaque pixels land on them afterwards. What is left of
// a rectangle is given as its visible parts, or as their bounding box, which draws what the
// whole would have shown.

#include <SDL.h>

#include <vector>

namespace plimble {

class HiddenArea {
public:
    void Clear() { hiding_.clear(); }
    // Pixels drawn later without letting anything under them show.
    void Hide(const SDL_Rect& opaque);
    // The bounding box of what of `area` is not hidden; empty (zero width) when all of it is.
    [[nodiscard]] SDL_Rect Shown(const SDL_Rect& area) const;
    // What of `area` is not hidden, as rectangles that do not overlap, added to `parts`: a
    // sliver left at one edge does not bring back all that lies between.
    void AddShownParts(const SDL_Rect& area, std::vector<SDL_Rect>& parts) const;

private:
    void Cut(const SDL_Rect& area) const;  // leaves what is shown in pieces_

    std::vector<SDL_Rect> hiding_;
    mutable std::vector<SDL_Rect> pieces_, cut_;  // reused by Shown
};

// Whether a rectangle has no pixels.
[[nodiscard]] inline bool IsEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }
// The pixels two rectangles share; empty when they share none.
[[nodiscard]] SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b);
// What is left of `from` once `cut` is taken out, as up to four rectangles into `left`: their count.
int Subtract(const SDL_Rect& from, const SDL_Rect& cut, SDL_Rect (&left)[4]);

}  // namespace plimble
