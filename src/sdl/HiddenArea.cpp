/*
 * Works out which parts of a rectangle stay visible under a list of opaque ones. Hide collects the
 * opaque rectangles; Cut starts with the whole area and subtracts them one after another, and both
 * Shown and AddShownParts read its result from pieces_. That scratch storage is shared and changed
 * by const methods, so one object must not be queried from two threads at once.
 */
#include "sdl/HiddenArea.h"

#include <algorithm>

namespace plimble {

namespace {

// Past this many pieces what is left is taken as it stands: a larger box only draws more.
constexpr size_t kMaxPieces = 32;

}  // namespace

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

// Taking {2,3,4,5} out of {0,0,10,10} leaves {0,0,10,3} above, {0,8,10,2} below, {0,3,2,5} to the
// left and {6,3,4,5} to the right. The side columns span just the common rows, so no two parts
// overlap.
int Subtract(const SDL_Rect& from, const SDL_Rect& cut, SDL_Rect (&left)[4]) {
    const SDL_Rect common = Intersection(from, cut);
    if (IsEmpty(common)) {
        left[0] = from;
        return IsEmpty(from) ? 0 : 1;
    }
    // The rows above and below the common part, and the columns beside it.
    const SDL_Rect parts[4] = {{from.x, from.y, from.w, common.y - from.y},
                               {from.x, common.y + common.h, from.w, from.y + from.h - common.y - common.h},
                               {from.x, common.y, common.x - from.x, common.h},
                               {common.x + common.w, common.y, from.x + from.w - common.x - common.w, common.h}};
    int count = 0;
    for (const SDL_Rect& part : parts)
        if (!IsEmpty(part)) left[count++] = part;
    return count;
}

void HiddenArea::Hide(const SDL_Rect& opaque) {
    if (!IsEmpty(opaque)) hiding_.push_back(opaque);
}

void HiddenArea::Cut(const SDL_Rect& area) const {
    pieces_.clear();
    if (IsEmpty(area)) return;
    pieces_.push_back(area);
    for (const SDL_Rect& hide : hiding_) {
        // Stopping early is harmless, as uncut pieces still hold everything visible. The limit is
        // tested before a cut, and one cut can turn 32 pieces into as many as 128.
        if (pieces_.empty() || pieces_.size() > kMaxPieces) break;
        cut_.clear();
        for (const SDL_Rect& p : pieces_) {
            SDL_Rect left[4];
            const int count = Subtract(p, hide, left);
            cut_.insert(cut_.end(), left, left + count);
        }
        pieces_.swap(cut_);
    }
}

void HiddenArea::AddShownParts(const SDL_Rect& area, std::vector<SDL_Rect>& parts) const {
    Cut(area);
    parts.insert(parts.end(), pieces_.begin(), pieces_.end());
}

SDL_Rect HiddenArea::Shown(const SDL_Rect& area) const {
    Cut(area);
    if (pieces_.empty()) return {area.x, area.y, 0, 0};
    int left = pieces_[0].x, top = pieces_[0].y, right = left + pieces_[0].w, bottom = top + pieces_[0].h;
    for (const SDL_Rect& p : pieces_) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.w);
        bottom = std::max(bottom, p.y + p.h);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace plimble
