#pragma once
// The random child at the screen: one gesture after another at a high rate, most of them
// aimed at something that answers touches, the rest anywhere. Seeded, so that a run can be
// played again exactly.

#include <cstdint>
#include <optional>
#include <vector>

#include "Stage.h"
#include "TouchScreen.h"
#include "platform/core/Random.h"

namespace plimble::soak {

enum class Gesture { Tap, DoubleTap, Hold, GateHold, Swipe, Drag, Touches, Cancelled };
constexpr size_t kGestureKinds = 8;
const char* NameOf(Gesture gesture);

struct GestureStrokes {
    Gesture kind = Gesture::Tap;
    std::vector<Stroke> strokes;
};

class Monkey {
public:
    explicit Monkey(uint64_t seed) : random_(seed) {}

    // A random gesture beginning at `now` on a screen of `size` pixels showing `targets`.
    [[nodiscard]] GestureStrokes Next(double now, const std::vector<Target>& targets, Vector2 size);
    // Seconds from one gesture to the next: about seven a second.
    [[nodiscard]] double Gap();
    [[nodiscard]] Random& Rng() { return random_; }

private:
    [[nodiscard]] Vector2 Anywhere(Vector2 size);
    [[nodiscard]] Vector2 Inside(const Rect& rect);
    // A target of `kind`, or any target when there is none of that kind; null when none.
    [[nodiscard]] const Target* Pick(const std::vector<Target>& targets, std::optional<TargetKind> kind);
    [[nodiscard]] Vector2 Somewhere(const std::vector<Target>& targets, Vector2 size);
    [[nodiscard]] Vector2 Clamp(Vector2 point, Vector2 size) const;

    Random random_;
};

}  // namespace plimble::soak
