#pragma once
// A menu tile: a tap opens its scene. The tile answers even while the row moves or a dialog
// is up (it tests neither switch); only the second tap of a quick double tap is ignored.

#include "core/SceneIndex.h"
#include "platform/core/Component.h"
#include "platform/content/ComponentType.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class TouchMenu : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<TouchMenu>& type);

    SceneIndex sceneIndex = SceneIndex::Z_NoScene;  // the scene the tile opens; Z_NoScene: none

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap; }
    void OnTap(const PointerEvent& event) override;
};

}  // namespace plimble
