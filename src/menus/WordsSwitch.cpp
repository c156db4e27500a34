/*
 * Flips the stored choice for sung words and mirrors it in two pictures. The choice lives in
 * GameManager's preferences, not in this component, so Show reads it afresh on enabling and after
 * a Toggle.
 */
#include "menus/WordsSwitch.h"

#include "core/GameManager.h"
#include "platform/content/FieldRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace plimble {

void WordsSwitch::Describe(ComponentType::Builder<WordsSwitch>& type) {
    type.Field("onPicture", &WordsSwitch::onPicture)
        .Field("offPicture", &WordsSwitch::offPicture)
        .Operation("Toggle", &WordsSwitch::Toggle);
}

void WordsSwitch::OnEnable() { Show(); }

void WordsSwitch::Toggle() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        LogWarning("WordsSwitch on " + Object().Path() + ": there is no GameManager to keep the choice; Toggle is ignored");
        return;
    }
    // Changed in the shared preferences first, so that Save and Show below both work from the new
    // value.
    manager->preferences.words = !manager->preferences.words;
    Preferences::Save(manager->preferences);
    Show();
}

void WordsSwitch::Show() {
    const GameManager* manager = GameManager::instance.Get();
    const bool isOn = manager ? manager->preferences.words : true;
    if (onPicture) onPicture->SetActive(isOn);
    if (offPicture) offPicture->SetActive(!isOn);
}

}  // namespace plimble
