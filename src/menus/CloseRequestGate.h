#pragma once
// The window's close request (its close button, Alt+F4) as a way out of the game, kept to
// grown-ups like the exit control: with the exit lock on, the request opens the grown-ups'
// hold popup, and a two-second hold saves the record and quits; with the lock off (the
// record's isChildLockOff) it saves and quits at once. A request while the popup is up does
// nothing more.
//
// It sits on the app controller's object and answers for the first controller only.
// Scene field: "popupPrefab" (a template whose hold button carries PressAndHoldPopUp).

#include <memory>

#include "menus/IPressHold.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;
struct Template;

class CloseRequestGate : public Component, public IPressHold {
public:
    static void Describe(ComponentType::Builder<CloseRequestGate>& type);

    std::shared_ptr<const Template> popupPrefab;

    void OnCloseRequest();
    void PressComplete() override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void SaveAndQuit();

    Ref<SceneObject> popup_;
    bool isAnswering_ = false;
};

}  // namespace plimble
