#pragma once
// A control whose tap calls the operations bound to it in the scene file, in order, while it
// is interactable. Taps reach it as pointer events, so its object (or a child) needs something
// the UI hit test sees, usually an Image.

#include <vector>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"
#include "platform/content/ComponentType.h"
#include "platform/content/OperationBinding.h"

namespace plimble {

class Button : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<Button>& type);

    bool interactable = true;
    std::vector<OperationBinding> onPress;

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kTap; }
    void OnTap(const PointerEvent& event) override;
};

}  // namespace plimble
