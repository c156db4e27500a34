#pragma once
// The menu's ad tile. A tap opens the press-and-hold popup over the scene (taps elsewhere
// are then ignored); a completed hold closes it and opens the store page of the app the
// tile shows.

#include <memory>
#include <string>

#include "menus/IPressHold.h"
#include "menus/MenuLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

struct Template;

class TouchAdButton : public Component, public PointerHandler, public IPressHold {
public:
    static void Describe(ComponentType::Builder<TouchAdButton>& type);

    Ref<MenuLoad> menuScript;                              // the menu's set-up component
    std::shared_ptr<const Template> parentCanvasPrefab;  // the popup; its hold button is tagged buttonTag

    void PressComplete() override;
    // Closes the popup.
    void Exit();

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap; }
    void OnTap(const PointerEvent& event) override;

private:
    Ref<SceneObject> parentsCanvasObject;     // the popup now open
    std::string buttonTag = "IPressButton";  // tag of the popup's hold button
};

}  // namespace plimble
