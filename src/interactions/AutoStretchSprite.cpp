/*
 * Resize works out the camera's visible size in world units and divides it by the sprite's own
 * size to get the scale for each chosen axis.
 */
#include "interactions/AutoStretchSprite.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void AutoStretchSprite::Describe(ComponentType::Builder<AutoStretchSprite>& type) {
    type.Field("stretchHeight", &AutoStretchSprite::stretchHeight)
        .Field("stretchWidth", &AutoStretchSprite::stretchWidth)
        .Operation("Resize", &AutoStretchSprite::Resize);
}

void AutoStretchSprite::Resize() {
    if (!stretchHeight && !stretchWidth) return;
    Camera* camera = Camera::Main(GetWorld());
    auto* drawing = Object().GetComponent<SpriteRenderer>();
    // The sums below need both a view and a picture, so without them the object is left untouched
    // and a warning names it.
    if (!camera || !drawing || !drawing->sprite) {
        LogWarning("AutoStretchSprite on " + Object().Path() + " needs a main camera and a sprite on its object");
        return;
    }
    const Input& screen = GetWorld().GetInput();
    // The orthographic size is half the view's height. A size of 5 on a 1600 by 900 screen gives a
    // height of 10 and a width of about 17.8.
    float h = 2 * camera->orthographicSize;
    float w = h / static_cast<float>(screen.ScreenHeight()) * static_cast<float>(screen.ScreenWidth());
    Vector2 s = drawing->sprite->WorldSize();

    Transform& t = GetTransform();
    // Scale and position are read first so that an axis not chosen keeps its authored values.
    Vector3 scale = t.LocalScale();
    Vector3 position = t.LocalPosition();
    if (stretchWidth) {
        scale.x = w / s.x;
        position.x = 0;
    }
    if (stretchHeight) {
        scale.y = h / s.y;
        position.y = 0;
    }
    scale.z = 1;
    position.z = 0;
    t.SetLocalScale(scale);
    t.SetLocalPosition(position);
}

}  // namespace plimble
