// Where a let-go sticker lands on its shadow: the finger inside the shadow's box, grown to a
// fingertip's size when the shadow is small, or the sticker's picture at least half on it.

#include <gtest/gtest.h>

#include "games/DropCatch.h"

namespace plimble {
namespace {

TEST(DropCatch, TakesAFingerOnTheGrownBoxOrAStickerHalfOnIt) {
    const Rect letter{500, 300, 84, 95};  // a letter's shadow at 720p: centre (542, 347.5)
    const Rect wide{100, 100, 300, 300};  // a character larger than a fingertip
    constexpr float kFingertip = 144;     // a fifth of 720
    struct Case {
        const char* what;
        Rect shadow;
        Rect sticker;
        Vector2 finger;
        bool caught;
    };
    const Case cases[] = {
        {"finger and sticker on the centre", letter, {500, 300, 84, 95}, {542, 347}, true},
        {"over half the shadow, finger 13 px outside its box", letter, {555, 300, 84, 95}, {597, 347}, true},
        {"finger outside the grown box, sticker 54 % on it", letter, {560, 300, 100, 95}, {620, 347}, true},
        {"finger outside the grown box, sticker 40 % on it", letter, {574, 300, 100, 95}, {640, 347}, false},
        {"beside the shadow", letter, {700, 300, 84, 95}, {742, 347}, false},
        {"a big shadow is not grown", wide, {390, 100, 100, 100}, {410, 150}, false},
        {"on a big shadow's edge, half on it", wide, {350, 200, 100, 100}, {420, 250}, true},
        {"a sticker without a picture, finger outside", letter, {542, 347, 0, 0}, {700, 347}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropCatch::Around(c.shadow, kFingertip).Catches(c.sticker, c.finger), c.caught) << c.what;
}

}  // namespace
}  // namespace plimble
