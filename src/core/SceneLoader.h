#pragma once
// The loading overlay that every scene change goes through. GameManager.LoadLevel drops an
// instance of the overlay template into the outgoing scene; before its first frame the
// overlay blocks taps and starts LoadAsynchrously, which shows the panel after a short pause,
// loads GameManager.level in the background and fills the slider until the new scene takes
// over. The overlay goes with the outgoing scene; nothing destroys it explicitly.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"
#include "platform/ui/Slider.h"

namespace plimble {

class SceneLoader : public Component {
public:
    static void Describe(ComponentType::Builder<SceneLoader>& type);

    Ref<SceneObject> panel;  // the loading panel, inactive in the template
    Ref<Slider> slider;      // progress, 0 to 1

    // The load's progress as the bar shows it: the engine reports 0.9 once the scene is read
    // and 1 once it is active, so the bar is full when the scene is read.
    [[nodiscard]] static float BarValue(float progress);

protected:
    void OnStart() override;

private:
    Routine LoadAsynchrously(int sceneId);
};

}  // namespace plimble
