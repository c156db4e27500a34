#pragma once
// A prop that crosses the scene once, from where it was placed to the mirror point on the
// other side of x = 0 (at z 0), then is back where it was placed the frame it arrives and
// waits to be started again. Birds and vehicles are crossing props that differ only in how
// they answer a tap.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class CrossingProp : public Component, public PointerHandler {
public:
    float speed = 0;        // world units per second, as the crossing goes now
    bool isMoving = false;  // crossing; as placed in the scene, whether it crosses from the start

    // A new crossing at the speed the scene set.
    void StartAgain();

    // Taps are answered; presses and releases are taken and ignored.
    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap | kPress | kRelease; }

    // The fields every crossing prop has, for a type's Describe.
    template <class P>
    static void DescribeCrossing(ComponentType::Builder<P>& type);

protected:
    void OnStart() override;
    void Step() override;

private:
    Vector3 newPosition;      // where the crossing ends
    Vector3 currentPosition;  // where the prop was placed, and waits
    float initialSpeed = 0;   // `speed` as the scene set it
};

}  // namespace plimble
