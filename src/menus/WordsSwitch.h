#pragma once
// The settings panel's switch for the songs' words (SungWords). Toggle flips it, keeps the
// choice in the preferences file and shows the picture of the state it is in.
//
// Scene fields: "onPicture" and "offPicture" (objects shown while the words are on or off).
// Bindable operation: Toggle.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;

class WordsSwitch : public Component {
public:
    static void Describe(ComponentType::Builder<WordsSwitch>& type);

    Ref<SceneObject> onPicture;
    Ref<SceneObject> offPicture;

    void Toggle();

protected:
    void OnEnable() override;

private:
    void Show();
};

}  // namespace plimble
