/*
 * Pointer events start and abandon a hold, and Step adds up the frame times while one is under
 * way. At full time HoldTurn decides whether this hold may act; if so, TimeFinish calls
 * PressComplete on the opener that Open stored in callingClassType. An opener that is not an
 * IPressHold is passed over by the cast.
 */
#include "menus/PressAndHoldPopUp.h"

#include "core/GameManager.h"
#include "menus/HoldTurn.h"
#include "menus/IPressHold.h"
#include "platform/scene/Instantiate.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void PressAndHoldPopUp::Describe(ComponentType::Builder<PressAndHoldPopUp>& type) {
    type.Field("rootCanvas", &PressAndHoldPopUp::rootCanvas, kRequired)
        .Field("slider", &PressAndHoldPopUp::slider, kRequired)
        .Field("progressbarSprite", &PressAndHoldPopUp::progressbarSprite, kRequired)
        .Field("callingClassType", &PressAndHoldPopUp::callingClassType, kDumpOnly)
        .Property("progress", [](const PressAndHoldPopUp& p) { return p.progress; })
        .Property("isPressed", [](const PressAndHoldPopUp& p) { return p.isPressed; })
        .Operation("StartProgress", &PressAndHoldPopUp::StartProgress)
        .Operation("TimeFinish", &PressAndHoldPopUp::TimeFinish)
        .Operation("Close", &PressAndHoldPopUp::Close);
}

void PressAndHoldPopUp::StartProgress(bool status) {
    if (progressbarSprite) progressbarSprite->SetActive(status);
    isPressed = status;
    progress = 0;
    // Two holds that both begin at count 0 show the use: the first to complete moves the count to
    // 1, and the second, still holding 0, no longer matches.
    if (status) turn_ = HoldTurn::Begin();
    if (slider) slider->SetValue(0);
}

void PressAndHoldPopUp::OnPress(const PointerEvent& event) {
    if (holdingFinger_ != kNoFinger) return;
    holdingFinger_ = event.pointerId;
    StartProgress(true);
}

void PressAndHoldPopUp::LetGo(int finger) {
    // A release and an exit may both arrive for one press; the first clears holdingFinger_ and the
    // second then changes nothing.
    if (finger != holdingFinger_) return;
    holdingFinger_ = kNoFinger;
    StartProgress(false);
}

void PressAndHoldPopUp::Step() {
    if (!isPressed) return;
    progress += GetWorld().DeltaTime();
    if (slider) slider->SetValue(progress);
    if (progress < kHoldSeconds) return;
    // Whether the hold acts or loses its turn, holdingFinger_ stays set, so the same finger must
    // let go and press again before another hold can begin.
    if (HoldTurn::Complete(turn_)) TimeFinish();
    else StartProgress(false);
}

void PressAndHoldPopUp::TimeFinish() {
    // Reset before the opener is told, because PressComplete may destroy this popup, as
    // CloseRequestGate and ExitLockSwitch do. Nothing here may touch the members after that call.
    StartProgress(false);
    if (auto* opener = dynamic_cast<IPressHold*>(callingClassType.Get())) opener->PressComplete();
}

void PressAndHoldPopUp::Close() {
    GameManager::PlayCloseSound();
    GameManager::BlockTaps(false);
    if (rootCanvas) GetWorld().Destroy(*rootCanvas);
}

void PressAndHoldPopUp::OnDestroy() {
    // Covers a popup removed without Close. An opener that needs taps blocked afterwards must
    // block them again once the popup is gone.
    GameManager::BlockTaps(false);
}

SceneObject& PressAndHoldPopUp::Open(const Template& prefab, Component& opener, std::string_view tag) {
    SceneObject& popup = Instantiate(prefab);
    if (auto* canvas = popup.GetComponentInChildren<Canvas>(true)) canvas->SetRenderCamera(Camera::Main(opener.GetWorld()));
    // Only this popup's own hold buttons are told, never one of a popup left elsewhere.
    for (PressAndHoldPopUp* hold : popup.GetComponentsInChildren<PressAndHoldPopUp>(true))
        if (tag.empty() || hold->Object().CompareTag(tag)) hold->callingClassType = &opener;
    // Openers keep this root to tell that a popup is already up and to destroy it when the hold
    // completes.
    return popup;
}

}  // namespace plimble
