#pragma once
// An in-scene button that opens a fixed scene. Unlike a menu tile it ignores taps while a
// dialog covers the screen and while a menu row moves.

#include "core/SceneIndex.h"
#include "platform/core/Component.h"
#include "platform/content/ComponentType.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class TouchButton : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<TouchButton>& type);

    SceneIndex sceneIndex = SceneIndex::MainScene;  // the scene the button opens

    // Back to the home screen; for scene controls and animation events.
    void GameExit();

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap; }
    void OnTap(const PointerEvent& event) override;
};

}  // namespace plimble
