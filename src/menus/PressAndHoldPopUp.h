#pragma once
// The hold button of a press-and-hold popup: the slider fills with the seconds held, and a
// hold of kHoldSeconds without a break tells the opener. Letting go, or sliding off the
// button, loses the progress. The popup holds the app's modal switch for as long as it
// exists, so however it goes (Close, its opener, or with its scene) taps come back. The hold
// is the first finger's: others on the button change nothing, and it takes its turn with the
// other holds under way (HoldTurn).

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Slider.h"

namespace plimble {

struct Template;

class PressAndHoldPopUp : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<PressAndHoldPopUp>& type);

    static constexpr float kHoldSeconds = 2.0f;

    Ref<SceneObject> rootCanvas;         // the popup's root, destroyed on close
    Ref<Slider> slider;                  // seconds held so far
    Ref<SceneObject> progressbarSprite;  // shown only while pressed
    // The opener, a component that implements IPressHold; set by it after it makes the popup.
    Ref<Component> callingClassType;

    // Starts (true) or abandons (false) a hold; either way from 0.
    void StartProgress(bool status);
    // The hold is complete: back to idle, then the opener is told.
    void TimeFinish();
    // The popup's close control.
    void Close();

    // Makes the popup from its template, drawn by the main camera, and hands `opener` (an
    // IPressHold) to its hold buttons: only those tagged `tag`, or all when `tag` is empty.
    static SceneObject& Open(const Template& prefab, Component& opener, std::string_view tag = {});

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kPress | kRelease | kPointerExit; }
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override { LetGo(event.pointerId); }
    void OnPointerExit(const PointerEvent& event) override { LetGo(event.pointerId); }

protected:
    void Step() override;
    void OnDisable() override { holdingFinger_ = kNoFinger; }
    void OnDestroy() override;

private:
    void LetGo(int finger);

    static constexpr int kNoFinger = -1;
    float progress = 0;  // seconds held so far
    bool isPressed = false;
    int holdingFinger_ = kNoFinger;  // the pointer whose press began the hold
    unsigned turn_ = 0;              // HoldTurn::Begin as the hold began
};

}  // namespace plimble
