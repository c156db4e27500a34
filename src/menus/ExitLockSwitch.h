#pragma once
// The settings panel's exit lock. A tap opens the grown-ups' hold popup; once it has been held
// for two seconds the lock flips: with it off (the record's isChildLockOff) the exit control
// leaves on a plain press instead of a hold. The record is saved at once and the switch shows
// the closed or the open lock.
//
// Scene fields: "popupPrefab" (a template whose hold button carries PressAndHoldPopUp),
// "lockedPicture" and "unlockedPicture" (objects shown while the lock is on or off).

#include <memory>

#include "menus/IPressHold.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class SceneObject;
struct Template;

class ExitLockSwitch : public Component, public PointerHandler, public IPressHold {
public:
    static void Describe(ComponentType::Builder<ExitLockSwitch>& type);

    std::shared_ptr<const Template> popupPrefab;
    Ref<SceneObject> lockedPicture;
    Ref<SceneObject> unlockedPicture;

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap; }
    void OnTap(const PointerEvent& event) override;
    void PressComplete() override;

protected:
    void OnEnable() override { Show(); }

private:
    void Show();
    Ref<SceneObject> popup_;
};

}  // namespace plimble
