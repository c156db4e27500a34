#include "platform/ui/Button.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Button::Describe(ComponentType::Builder<Button>& type) {
    type.Field("interactable", &Button::interactable).Field("onPress", &Button::onPress);
}

void Button::OnTap(const PointerEvent&) {
    if (!interactable) return;
    // An operation may change this button (or destroy it with its scene); the bindings of
    // this tap are the ones it began with, each checking that its own target still exists.
    const std::vector<OperationBinding> bindings = onPress;
    for (const OperationBinding& binding : bindings) binding.Invoke();
}

}  // namespace plimble
