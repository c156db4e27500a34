#pragma once
// What every tap responder shares: the rule for which taps count, and the taking of presses
// and releases (they do nothing, but are not passed on to a parent). A tap counts when no
// dialog covers the screen (GameManager::TapsBlocked) and it is a single tap: a quick second
// tap on the same object arrives with a click count of 2 and does nothing.

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class TapResponder : public Component, public PointerHandler {
public:
    [[nodiscard]] unsigned HandledPointerEvents() const final { return kTap | kPress | kRelease; }
    void OnTap(const PointerEvent& event) final;

protected:
    // The responder's own answer to a tap that counts.
    virtual void Answer() = 0;
};

}  // namespace plimble
