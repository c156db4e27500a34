/*
 * Converts the target's world position to screen pixels, then to reference pixels, and writes the
 * result into the element's own UIRect. When something needed is absent, the rectangle keeps its
 * last place.
 */
#include "platform/ui/FollowWorldObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void FollowWorldObject::Describe(ComponentType::Builder<FollowWorldObject>& type) {
    type.Field("target", &FollowWorldObject::target).Field("offset", &FollowWorldObject::offset);
}

void FollowWorldObject::Follow() {
    UIRect* rect = Object().GetComponent<UIRect>();
    const Canvas* canvas = Canvas::Enclosing(Object());
    const Camera* camera = Camera::Main(GetWorld());
    if (!rect || !canvas || !camera || !target) return;
    const Vector3 screen = camera->WorldToScreenPoint(target->GetTransform().Position() + offset);
    const float scale = canvas->ScaleFactor();
    // A screen height of 0 gives a scale of 0, which cannot divide.
    if (scale <= 0) return;
    // With both anchors here, position counts from the bottom left: at scale 1.5, screen x 300
    // becomes 200.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->position = {screen.x / scale, screen.y / scale};
}

}  // namespace plimble
