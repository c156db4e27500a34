#pragma once
// Whether a sticker let go lands on its shadow, in screen pixels. A small finger neither aims
// nor sees under itself: the shadow's box counts at least `minSide` pixels each way about its
// centre, and the drop lands when the finger lifts inside that box or when the sticker's
// picture lies on it by at least half the picture's area.

#include "platform/core/Math.h"

namespace plimble {

struct DropCatch {
    static constexpr float kOverlapShare = 0.5f;
    // Of the screen's height: about a fingertip and a half on a phone.
    static constexpr float kMinSideShare = 0.2f;

    Rect box;  // the shadow's catch box

    static DropCatch Around(Rect shadow, float minSide);
    [[nodiscard]] bool Catches(Rect sticker, Vector2 finger) const;
};

}  // namespace plimble
