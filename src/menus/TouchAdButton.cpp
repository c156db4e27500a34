/*
 * Opens the hold popup on a tap and closes it again through Exit. OnTap passes the tile itself and
 * buttonTag to the popup, keeps the popup's object and blocks taps; Exit undoes this, so a way of
 * closing that bypasses it would leave taps blocked.
 */
#include "menus/TouchAdButton.h"

#include "core/GameManager.h"
#include "menus/MenuScroll.h"
#include "menus/PressAndHoldPopUp.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

void TouchAdButton::Describe(ComponentType::Builder<TouchAdButton>& type) {
    type.Field("menuScript", &TouchAdButton::menuScript, kRequired)
        .Field("parentCanvasPrefab", &TouchAdButton::parentCanvasPrefab, kRequired)
        .Property("parentsCanvasObject",
                  [](const TouchAdButton& b) { return FieldCodec<Ref<SceneObject>>::Write(b.parentsCanvasObject); })
        .Property("buttonTag", [](const TouchAdButton& b) { return b.buttonTag; })
        .Operation("PressComplete", &TouchAdButton::PressComplete)
        .Operation("Exit", &TouchAdButton::Exit);
}

void TouchAdButton::OnTap(const PointerEvent& event) {
    if (GameManager::TapsBlocked()) return;
    if (event.clickCount != 1 || !MenuScroll::enableButtonTouch) return;
    // Leaves before taps are blocked: with no popup open, there would be no hold to complete and
    // free them.
    if (!parentCanvasPrefab) return;
    GameManager::PlayCloseSound();
    parentsCanvasObject = &PressAndHoldPopUp::Open(*parentCanvasPrefab, *this, buttonTag);
    GameManager::BlockTaps(true);
}

void TouchAdButton::PressComplete() {
    // Closes first, so the tap block is gone before the store page opens.
    Exit();
    if (menuScript) menuScript->AppAdClick();
}

void TouchAdButton::Exit() {
    GameManager::PlayCloseSound();
    GameManager::BlockTaps(false);
    if (parentsCanvasObject) GetWorld().Destroy(*parentsCanvasObject);
}

}  // namespace plimble
