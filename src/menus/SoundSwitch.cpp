/*
 * Flips one channel's setting in the GameManager's preferences and mirrors it in two pictures.
 * Show reads the setting back from there on each enable and after Toggle, so the switch holds no
 * on/off state of its own.
 */
#include "menus/SoundSwitch.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void SoundSwitch::Describe(ComponentType::Builder<SoundSwitch>& type) {
    type.Field("channel", &SoundSwitch::channel)
        .Field("onPicture", &SoundSwitch::onPicture)
        .Field("offPicture", &SoundSwitch::offPicture)
        .Operation("Toggle", &SoundSwitch::Toggle);
}

void SoundSwitch::OnEnable() { Show(); }

void SoundSwitch::Toggle() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        LogWarning("SoundSwitch on " + Object().Path() + ": there is no GameManager to keep the choice; Toggle is ignored");
        return;
    }
    Preferences& preferences = manager->preferences;
    preferences.SetOn(channel, !preferences.IsOn(channel));
    // ApplyTo carries the new setting into the running world and Save keeps it; Show follows SetOn
    // because it reads the new value.
    preferences.ApplyTo(GetWorld());
    Preferences::Save(preferences);
    Show();
}

void SoundSwitch::Show() {
    const GameManager* manager = GameManager::instance.Get();
    // With no manager to ask, the switch shows as on.
    const bool isOn = manager ? manager->preferences.IsOn(channel) : true;
    if (onPicture) onPicture->SetActive(isOn);
    if (offPicture) offPicture->SetActive(!isOn);
}

}  // namespace plimble
