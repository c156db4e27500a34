#pragma once
// One balloon's body: the first single tap pops it. The balloon stops rising, a burst in the
// balloon's colour (its alpha drawn at random) takes its place, and the body is hidden; the
// spawner removes the rest of the balloon on its own timer. Taps under a dialog and the second
// tap of a double tap are ignored.

#include <array>
#include <memory>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

struct Template;

class MoveObject;

class BalloonTouch : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<BalloonTouch>& type);

    int balloonIndex = 0;  // the body picture's index, and so the burst's colour
    std::shared_ptr<const Template> blastPrefab;

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap | kPress | kRelease; }
    void OnTap(const PointerEvent& event) override;
    void OnPress(const PointerEvent&) override {}
    void OnRelease(const PointerEvent&) override {}

    void BalloonBlast(Vector3 position);
    void RemoveBalloon();

    // The burst colour of a colour index; white for an index outside the table.
    [[nodiscard]] Color BlastColor(int index) const;
    [[nodiscard]] bool Blasted() const { return blasted; }

protected:
    void OnStart() override;

private:
    Ref<MoveObject> moveObj;
    bool blasted = false;
    std::array<Color, 11> blastColor{{
        {1, 1, 1, 1},                        // white
        {0, 0, 1, 1},                        // blue
        {0, 1, 0, 1},                        // green
        {0, 1, 1, 1},                        // cyan
        {1, 0, 1, 1},                        // magenta
        {1, 0, 0, 1},                        // red
        {1, 0.92156863f, 0.015686275f, 1},   // yellow
        {1, 0.92156863f, 0.015686275f, 1},   // yellow
        {1, 0, 0.5f, 1},                     // pink
        {1, 0, 0, 1},                        // red
        {1, 0, 1, 1},                        // magenta
    }};
};

}  // namespace plimble
