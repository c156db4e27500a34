#pragma once
// A puzzle sticker. Pressed with a finger it grows and rises above the others; dragged it
// follows the finger, kept inside the screen's margins (where the drag starts as well as
// after); let go anywhere but on its own shadow it glides home. Its shadow (Drop) sets and
// clears `isDropped` on a correct drop.
//
// Its home is worked out when it is made: a sticker authored left of a pixel margin, as
// every sticker of a scene a few world units wide is, stands in a column 7 % of the screen's
// width in from the left edge at its authored height. The margins are whole pixels worked in
// integers, so they step with the screen size as on the devices the game was tuned on.
//
// Letting go delivers release, then drop to the shadow under the finger, then drag end; a
// sticker taken by its shadow is inactive by then and gets no drag end.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class Drag : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<Drag>& type);

    bool isDropped = false;
    bool isDragged = false;  // held or dragged: the shadow lights up
    Vector3 defaultPosition;
    float speed = 6;  // of the glide home

    [[nodiscard]] unsigned HandledPointerEvents() const override {
        return kPress | kRelease | kTap | kDragStart | kDrag | kDragEnd;
    }
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnTap(const PointerEvent&) override {}
    void OnDragStart(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;

    void SetDefaultPosition();
    [[nodiscard]] Vector3 SetDragSize() const;
    // A pointer position held inside the screen's margins, pixels.
    [[nodiscard]] Vector2 ClampToWindow(Vector2 pointer) const;

    [[nodiscard]] bool IsMoving() const { return isMoving; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Step() override;

private:
    // Back to rest: resting order and size, hit-testable again, gliding home.
    void LetGo();
    void SetColliderEnabled(bool enabled);
    [[nodiscard]] Vector2 PrimaryPointer() const;

    Vector3 offsetToMouse;
    float zDistanceToCamera = 0;
    float clampWidth = 0;
    float clampHeight = 0;
    bool isMoving = false;
    int sortingOrder = 0;
    Vector3 defaultSize{1, 1, 1};
    Vector3 dragSize{1, 1, 1};
};

}  // namespace plimble
