/*
 * The shadow's box is grown about its centre to a minimum size, then tested against the finger
 * first and the sticker's picture second.
 */
#include "games/DropCatch.h"

#include <algorithm>

namespace plimble {

DropCatch DropCatch::Around(Rect shadow, float minSide) {
    const Vector2 centre = shadow.Center();
    const float width = std::max(shadow.width, minSide);
    const float height = std::max(shadow.height, minSide);
    return {{centre.x - width / 2, centre.y - height / 2, width, height}};
}

bool DropCatch::Catches(Rect sticker, Vector2 finger) const {
    if (box.Contains(finger)) return true;
    const float area = sticker.width * sticker.height;
    if (!(area > 0)) return false;
    const float w = std::min(box.x + box.width, sticker.x + sticker.width) - std::max(box.x, sticker.x);
    const float h = std::min(box.y + box.height, sticker.y + sticker.height) - std::max(box.y, sticker.y);
    // Both sides must be positive, since two negative gaps would multiply to a positive area. A
    // 100 by 100 sticker needs 5000 shared pixels, such as 50 by 100.
    return w > 0 && h > 0 && w * h >= kOverlapShare * area;
}

}  // namespace plimble
