/*
 * A tap opens the hold popup with this switch as its opener, and the completed hold comes back
 * through PressComplete, which flips the flag in the shared game data and saves it. The pictures
 * are drawn from that flag by Show, on enabling and after each flip, so the switch keeps no copy
 * that could disagree with the record.
 */
#include "menus/ExitLockSwitch.h"

#include "core/GameManager.h"
#include "menus/PressAndHoldPopUp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

void ExitLockSwitch::Describe(ComponentType::Builder<ExitLockSwitch>& type) {
    type.Field("popupPrefab", &ExitLockSwitch::popupPrefab, kRequired)
        .Field("lockedPicture", &ExitLockSwitch::lockedPicture)
        .Field("unlockedPicture", &ExitLockSwitch::unlockedPicture)
        .Operation("PressComplete", &ExitLockSwitch::PressComplete);
}

void ExitLockSwitch::OnTap(const PointerEvent& event) {
    if (event.clickCount != 1 || popup_ || !popupPrefab || !GameManager::instance) return;
    GameManager::PlayCloseSound();
    popup_ = &PressAndHoldPopUp::Open(*popupPrefab, *this);
}

void ExitLockSwitch::PressComplete() {
    GameManager* controller = GameManager::instance.Get();
    if (!controller) return;
    controller->gameData->isChildLockOff = !controller->gameData->isChildLockOff;
    controller->SaveGameData();
    // The popup lets taps through again as it goes; the settings panel under it is still up.
    if (popup_) GetWorld().DestroyNow(*popup_);
    popup_ = {};
    // Must follow DestroyNow: the popup's OnDestroy calls BlockTaps(false), which would undo a
    // block set earlier.
    GameManager::BlockTaps(true);
    Show();
}

void ExitLockSwitch::Show() {
    const GameManager* controller = GameManager::instance.Get();
    // Without a controller the lock counts as on, so the closed picture is shown.
    const bool isLocked = !(controller && controller->gameData->isChildLockOff);
    if (lockedPicture) lockedPicture->SetActive(isLocked);
    if (unlockedPicture) unlockedPicture->SetActive(!isLocked);
}

}  // namespace plimble
