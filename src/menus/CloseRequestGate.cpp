/*
 * Registers itself as the close handler and decides, for each request, between quitting at once
 * and opening the hold popup, which reports back through PressComplete. Both ways out end in
 * SaveAndQuit, where the save comes before the quit.
 */
#include "menus/CloseRequestGate.h"

#include "core/GameManager.h"
#include "menus/PressAndHoldPopUp.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/AppQuit.h"
#include "platform/services/Services.h"

namespace plimble {

void CloseRequestGate::Describe(ComponentType::Builder<CloseRequestGate>& type) {
    type.Field("popupPrefab", &CloseRequestGate::popupPrefab, kRequired)
        .Operation("OnCloseRequest", &CloseRequestGate::OnCloseRequest)
        .Operation("PressComplete", &CloseRequestGate::PressComplete);
}

void CloseRequestGate::OnStart() {
    // A home screen loaded again brings a controller that is destroyed; it must not answer.
    if (!GameManager::instance || &GameManager::instance->Object() != &Object()) return;
    isAnswering_ = true;
    GetWorld().GetServices().quit->SetCloseHandler([this] { OnCloseRequest(); });
}

void CloseRequestGate::OnDestroy() {
    // Only the component that set the handler clears it, so a duplicate controller being destroyed
    // leaves the first one's handler in place. The handler captures this object and must not
    // outlive it.
    if (isAnswering_ && GetWorld().GetServices().quit) GetWorld().GetServices().quit->SetCloseHandler(nullptr);
}

void CloseRequestGate::OnCloseRequest() {
    const GameManager* controller = GameManager::instance.Get();
    if (controller && controller->gameData->isChildLockOff) {
        SaveAndQuit();
        return;
    }
    // The lock setting was tested first, so without a controller the request falls through to here
    // and is treated as locked.
    if (popup_ || !popupPrefab) return;
    GameManager::PlayCloseSound();
    popup_ = &PressAndHoldPopUp::Open(*popupPrefab, *this);
}

void CloseRequestGate::PressComplete() {
    if (popup_) GetWorld().DestroyNow(*popup_);
    popup_ = {};
    SaveAndQuit();
}

void CloseRequestGate::SaveAndQuit() {
    if (GameManager* controller = GameManager::instance.Get()) controller->SaveGameData();
    GetWorld().GetServices().quit->Quit();
}

}  // namespace plimble
