/*
 * Makes random touch gestures as strokes with absolute start and end times. Next draws a kind from
 * a weighted table, places it on or off the given targets and returns the strokes; the caller
 * plays them and adds Gap to find when the next gesture is due. All draws come from one generator,
 * which Rng also lends to the caller, so adding, removing or reordering a draw changes everything
 * after it for the same seed.
 */
#include "Monkey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace plimble::soak {

namespace {

constexpr double kDoubleTapSeconds = 0.15;  // from the first tap's start to the second's

// Weights are relative and need not add up to 100. They now total 96, so a tap has 34 chances in
// 96, about 35%, and a gate hold 3 in 96, about 3%.
struct Weight {
    Gesture kind;
    int weight;
};
// Mostly taps, as a child plays; long holds on the gate are rare but come often enough over
// a long run to walk out of every scene and through every outward action.
constexpr Weight kWeights[] = {{Gesture::Tap, 34},     {Gesture::DoubleTap, 10}, {Gesture::Hold, 8},
                               {Gesture::GateHold, 3}, {Gesture::Swipe, 15},     {Gesture::Drag, 12},
                               {Gesture::Touches, 10}, {Gesture::Cancelled, 4}};

}  // namespace

const char* NameOf(Gesture gesture) {
    switch (gesture) {
    case Gesture::Tap: return "tap";
    case Gesture::DoubleTap: return "double tap";
    case Gesture::Hold: return "hold";
    case Gesture::GateHold: return "gate hold";
    case Gesture::Swipe: return "swipe";
    case Gesture::Drag: return "drag";
    case Gesture::Touches: return "two-finger";
    case Gesture::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "?";
}

double Monkey::Gap() { return 0.02 + -std::log(1.0 - random_.Range(0.0f, 0.999f)) * 0.12; }

Vector2 Monkey::Clamp(Vector2 point, Vector2 size) const {
    // The last pixel is size - 1, so x on a 1280-pixel screen stays within 0 to 1279. Each side
    // must be at least 1, as std::clamp needs its low bound not to exceed its high one.
    return {std::clamp(point.x, 0.0f, size.x - 1), std::clamp(point.y, 0.0f, size.y - 1)};
}

Vector2 Monkey::Anywhere(Vector2 size) { return {random_.Range(0.0f, size.x - 1), random_.Range(0.0f, size.y - 1)}; }

// Away from the edges, where a finger aims.
Vector2 Monkey::Inside(const Rect& rect) {
    return {rect.x + rect.width * random_.Range(0.15f, 0.85f), rect.y + rect.height * random_.Range(0.15f, 0.85f)};
}

// The pointer refers into `targets` and is good only as long as that vector is unchanged.
const Target* Monkey::Pick(const std::vector<Target>& targets, std::optional<TargetKind> kind) {
    std::vector<const Target*> of;
    for (const Target& t : targets)
        if (!kind || t.kind == *kind) of.push_back(&t);
    // Falls back to any kind, at most once because the second call names none. A caller that needs
    // the exact kind must check the result.
    if (of.empty() && kind) return Pick(targets, std::nullopt);
    if (of.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound; otherwise the index could run one
    // past the end.
    return of[static_cast<size_t>(random_.Range(0, static_cast<int>(of.size())))];
}

Vector2 Monkey::Somewhere(const std::vector<Target>& targets, Vector2 size) {
    // Three gestures in four aim at a target; with no targets the aimed ones also fall through to
    // Anywhere.
    if (random_.Value() < 0.75f)
        if (const Target* t = Pick(targets, std::nullopt)) return Inside(t->rect);
    return Anywhere(size);
}

GestureStrokes Monkey::Next(double now, const std::vector<Target>& targets, Vector2 size) {
    int total = 0;
    for (const Weight& w : kWeights) total += w.weight;
    int draw = random_.Range(0, total);
    Gesture kind = Gesture::Tap;
    for (const Weight& w : kWeights) {
        // Walks the table, taking off each weight passed. A draw of 40 is not below 34, leaves 6,
        // and 6 is below 10, so it is a double tap.
        if (draw < w.weight) {
            kind = w.kind;
            break;
        }
        draw -= w.weight;
    }

    GestureStrokes out{kind, {}};
    // `after` moves both ends of the stroke, so a delayed touch lasts as long as an undelayed one.
    auto still = [&](Vector2 at, double seconds, double after = 0) {
        out.strokes.push_back({now + after, now + after + seconds, at, at, false});
    };
    switch (kind) {
    case Gesture::Tap: still(Somewhere(targets, size), kTapSeconds); break;
    case Gesture::DoubleTap: {
        // Drawn once and used for both taps; two draws would put them in different places.
        const Vector2 at = Somewhere(targets, size);
        still(at, kTapSeconds);
        still(at, kTapSeconds, kDoubleTapSeconds);
        break;
    }
    case Gesture::Hold: still(Somewhere(targets, size), random_.Range(0.25f, 1.9f)); break;
    case Gesture::GateHold: {
        const Target* gate = Pick(targets, TargetKind::Gate);
        // Pick may have returned another kind of target. The gesture is then relabelled as an
        // ordinary hold, so that the caller's tally matches what was played.
        if (!gate || gate->kind != TargetKind::Gate) {
            out.kind = Gesture::Hold;
            still(Somewhere(targets, size), random_.Range(0.25f, 1.9f));
            break;
        }
        // Ordinary holds last at most 1.9 s, so the two ranges do not overlap.
        still(gate->rect.Center(), random_.Range(2.05f, 3.2f));
        break;
    }
    case Gesture::Swipe: {
        const Vector2 from = Anywhere(size);
        // Mostly along the rows the scenes scroll, either way.
        float angle = random_.Range(-0.45f, 0.45f) + (random_.Value() < 0.5f ? 0.0f : std::numbers::pi_v<float>);
        // One swipe in five swaps the near-level angle, within 0.45 radians (about 26 degrees) of
        // right or left, for any direction.
        if (random_.Value() < 0.2f) angle = random_.Range(0.0f, 2 * std::numbers::pi_v<float>);
        const float length = random_.Range(60.0f, 700.0f);
        // Clamping can shorten or bend a swipe: 500 pixels to the right from x = 1200 on a
        // 1280-pixel screen ends at 1279.
        const Vector2 to = Clamp(from + Vector2{std::cos(angle), std::sin(angle)} * length, size);
        out.strokes.push_back({now, now + random_.Range(0.06f, 0.5f), from, to, false});
        break;
    }
    case Gesture::Drag: {
        // Without stickers this gives some other target, and Anywhere is used only when there are
        // no targets at all.
        const Target* piece = Pick(targets, TargetKind::Sticker);
        const Vector2 from = piece ? Inside(piece->rect) : Anywhere(size);
        Vector2 to = Anywhere(size);
        // The shadow is drawn without regard to the piece, so the drop may or may not suit it.
        if (random_.Value() < 0.4f)
            if (const Target* shadow = Pick(targets, TargetKind::Shadow)) to = shadow->rect.Center();
        out.strokes.push_back({now, now + random_.Range(0.2f, 1.5f), from, to, false});
        break;
    }
    case Gesture::Touches: {
        const float draw3 = random_.Value();
        // Two fingers in 70% of cases, three in 20% and five in 10%.
        const int fingers = draw3 < 0.7f ? 2 : draw3 < 0.9f ? 3 : 5;
        // One duration for all the fingers, so they lift in the same staggered order in which they
        // landed.
        const double seconds = random_.Range(0.1f, 1.2f);
        const bool isPinch = random_.Value() < 0.5f;
        for (int i = 0; i < fingers; ++i) {
            const Vector2 from = Somewhere(targets, size);
            const Vector2 to =
                isPinch ? Clamp(from + Vector2{random_.Range(-150.0f, 150.0f), random_.Range(-150.0f, 150.0f)}, size)
                        : from;
            // Fingers of one hand land within a frame or two of each other.
            const double after = random_.Range(0.0f, 0.04f);
            out.strokes.push_back({now + after, now + after + seconds, from, to, false});
        }
        break;
    }
    case Gesture::Cancelled: {
        const Vector2 from = Somewhere(targets, size);
        const Vector2 to =
            random_.Value() < 0.5f ? from : Clamp(from + Vector2{random_.Range(-200.0f, 200.0f), 0}, size);
        // The only strokes made with the last field true. Half of them stay in place and the rest
        // move sideways only.
        out.strokes.push_back({now, now + random_.Range(0.05f, 1.0f), from, to, true});
        break;
    }
    }
    return out;
}

}  // namespace plimble::soak
