#pragma once
// A prop that answers a tap with a brief tint in one of six bright colours, never its resting
// white, and its sound; 0.7 seconds after the tap it is white again. A second tap within that
// time re-tints at once, and the first tap's timer still whitens it on time.

#include <array>

#include "interactions/TapResponder.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

class SoundSource;
class SpriteRenderer;

class TouchColorChange : public TapResponder {
public:
    static void Describe(ComponentType::Builder<TouchColorChange>& type);

    Ref<SoundSource> sound;

protected:
    // A prop switched off while tinted comes back white, its timers ended.
    void OnDisable() override;
    void Answer() override;

private:
    // White at 0, the tints after it.
    static constexpr std::array<Color, 7> colors{{
        {1, 1, 1, 1},
        {0, 0, 1, 1},
        {0, 1, 0, 1},
        {0, 1, 1, 1},
        {1, 0, 1, 1},
        {1, 0, 0, 1},
        {1, 0.92156863f, 0.015686275f, 1},  // a warm yellow, 235/255 green and 4/255 blue
    }};
    static constexpr float kTintSeconds = 0.7f;

    Routine RevertWhite(Ref<SpriteRenderer> image);

    bool isTinted = false;  // tinted, and no timer has whitened it since
};

}  // namespace plimble
