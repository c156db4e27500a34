/*
 * Bounces a target by rewriting its local scale every step from a saved resting scale, so rounding
 * errors never build up. Answer saves that scale and starts the clock, Step applies the swing, and
 * Rest puts the saved scale back, both at the end and when switched off midway.
 */
#include "interactions/TouchBounce.h"

#include <cmath>
#include <numbers>

#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchBounce::Describe(ComponentType::Builder<TouchBounce>& type) {
    type.Field("sound", &TouchBounce::sound)
        .Field("target", &TouchBounce::target)
        .Field("stretch", &TouchBounce::stretch)
        .Field("wobbles", &TouchBounce::wobbles)
        .Field("seconds", &TouchBounce::seconds)
        .Property("bouncing", [](const TouchBounce& t) { return t.bouncing; })
        .Check([](const TouchBounce& t) -> std::string {
            // Written as a negation so that a NaN is refused too.
            if (!(t.seconds > 0)) return "seconds: a bounce lasts a while; give more than 0";
            return t.sound || t.Object().GetComponent<SoundSource>()
                       ? ""
                       : "give \"sound\" or put a SoundSource on the object: a tap has nothing to play";
        });
}

void TouchBounce::OnStart() {
    if (!sound) sound = Object().GetComponent<SoundSource>();
    if (!target) target = &Object();
}

void TouchBounce::Answer() {
    // Saved only when at rest; a tap during a bounce would otherwise save a stretched scale and
    // the target would settle there.
    if (!bouncing && target) restingScale = target->GetTransform().LocalScale();
    bouncing = true;
    elapsed = 0;
    if (sound) sound->Play();
}

void TouchBounce::Step() {
    if (!bouncing) return;
    elapsed += GetWorld().DeltaTime();
    if (elapsed >= seconds) {
        Rest();
        return;
    }
    const float t = elapsed / seconds;
    // With 2 wobbles over 0.6 seconds, at 0.075 seconds t is 0.125, the sine is 1 and the swing
    // 0.875, so a y stretch of 0.15 scales y by about 1.131.
    const float swing = std::sin(2 * std::numbers::pi_v<float> * wobbles * t) * (1 - t);
    if (target)
        target->GetTransform().SetLocalScale({restingScale.x * (1 + stretch.x * swing),
                                              restingScale.y * (1 + stretch.y * swing), restingScale.z});
}

void TouchBounce::OnDisable() {
    if (bouncing) Rest();
}

void TouchBounce::Rest() {
    bouncing = false;
    if (target) target->GetTransform().SetLocalScale(restingScale);
}

}  // namespace plimble
