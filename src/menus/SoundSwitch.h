#pragma once
// A switch of the settings panel for the music or the sound effects. Toggle flips it, keeps
// the choice in the preferences file and shows the picture of the state it is in.
//
// Scene fields: "channel" ("Music" or "Effects"), "onPicture" and "offPicture" (objects shown
// while the switch is on or off). Bindable operation: Toggle.

#include "platform/audio/AudioMix.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;

class SoundSwitch : public Component {
public:
    static void Describe(ComponentType::Builder<SoundSwitch>& type);

    SoundChannel channel = SoundChannel::Music;
    Ref<SceneObject> onPicture;
    Ref<SceneObject> offPicture;

    void Toggle();

protected:
    void OnEnable() override;

private:
    void Show();
};

}  // namespace plimble
