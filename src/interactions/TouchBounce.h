#pragma once
// A character that answers a tap with a springy bounce of `target` (its own object when the
// scene names none) and a sound: its scale swings by up to `stretch` on each axis, `wobbles`
// times over `seconds`, dying away to the scale it had. A squash and stretch gives x and y
// opposite signs; a swell gives both the same. Only the scale moves, so the bounce never
// fights a story's clips (which place and pose a character's parts) or its turns. A tap while
// bouncing starts the bounce again.

#include "interactions/TapResponder.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;
class SoundSource;

class TouchBounce : public TapResponder {
public:
    static void Describe(ComponentType::Builder<TouchBounce>& type);

    Ref<SoundSource> sound;     // the sound source on the object when none is named
    Ref<SceneObject> target;    // what bounces; the object itself when none is named
    Vector2 stretch{-0.1f, 0.15f};
    float wobbles = 2;
    float seconds = 0.6f;

protected:
    void OnStart() override;
    void Step() override;
    // A character switched off mid-bounce comes back at its resting scale.
    void OnDisable() override;
    void Answer() override;

private:
    void Rest();

    Vector3 restingScale{1, 1, 1};
    float elapsed = 0;
    bool bouncing = false;
};

}  // namespace plimble
