#pragma once
// Mary answers a tap: while she stands (her animator is in the state `animationName`) and the
// story has not locked her, she reacts with her "touch" animation and `sound`; otherwise she
// only makes `soundNotMoving`. Taps under a dialog and multi-taps are ignored.

#include <string>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class Animator;
class SoundSource;

class MaryTouch : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<MaryTouch>& type);

    std::string animationName = "mary_stand";  // the state in which Mary counts as standing
    Ref<SoundSource> sound;                    // her reaction
    Ref<SoundSource> soundNotMoving;           // when she cannot react
    bool lockMaryTouch = false;                // set by the story while she must not react

    // For animation events at the end of her reaction; there is nothing to do then.
    void OnAnimationComplete() {}

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap | kPress | kRelease; }
    void OnTap(const PointerEvent& event) override;

protected:
    void OnStart() override;

private:
    Ref<Animator> myAnimator;
};

}  // namespace plimble
