/*
 * Answer hides the cloud and puts a burst in its place. HideCloud holds the cloud invisible and
 * untappable, starts FadeInImage after a wait, and gives the collider back after a second wait.
 * The two routines end independently, so isHidden and isFading track them apart, and OnDisable
 * uses both to tell whether there is anything to undo.
 */
#include "interactions/CloudBurst.h"

#include "platform/audio/SoundSource.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

namespace {
constexpr Color kVisible{1, 1, 1, 1};
constexpr Color kInvisible{1, 1, 1, 0};
}  // namespace

void CloudBurst::Describe(ComponentType::Builder<CloudBurst>& type) {
    type.Field("cloudBurstPrefab", &CloudBurst::cloudBurstPrefab, kRequired)
        .Field("size", &CloudBurst::size)
        .Field("setColor", &CloudBurst::setColor)
        .Field("positionX", &CloudBurst::positionX)
        .Field("positionY", &CloudBurst::positionY)
        .Check([](const CloudBurst& c) {
            return c.Object().GetComponent<SpriteRenderer>() ? "" : "the object needs a SpriteRenderer to vanish";
        });
}

void CloudBurst::Answer() {
    StartRoutine("HideCloud", HideCloud());
    CreateBurst();
}

void CloudBurst::CreateBurst() {
    if (!cloudBurstPrefab) return;
    const Vector3 at = GetTransform().Position();
    // The burst hangs under the cloud's parent, not the cloud, so it does not take on the cloud's
    // own scale.
    SceneObject& burst = Instantiate(*cloudBurstPrefab, {at.x + positionX, at.y + positionY, at.z},
                                     Quaternion::Identity(), Object().Parent());
    burst.GetTransform().SetLocalScale({size, size, 1});
    if (auto* image = burst.GetComponentInChildren<SpriteRenderer>()) image->color = setColor;
    if (auto* sound = burst.GetComponentInChildren<SoundSource>()) sound->Play();
}

Routine CloudBurst::HideCloud() {
    // Held as references because the waits below span many frames; each is tested again before
    // use.
    Ref<SpriteRenderer> image = Object().GetComponent<SpriteRenderer>();
    Ref<Collider2D> collider = Object().GetComponent<Collider2D>();
    if (image) image->color = kInvisible;
    if (collider) collider->SetEnabled(false);
    isHidden = true;
    co_await Wait(kHiddenSeconds);
    if (image) StartRoutine("FadeInImage", FadeInImage(image));
    co_await Wait(kUntappableAfterFade);
    // The collider returns by this routine's own clock, without asking whether the fade has
    // finished.
    if (collider) collider->SetEnabled(true);
    isHidden = false;
}

Routine CloudBurst::FadeInImage(Ref<SpriteRenderer> image) {
    isFading = true;
    // Both sums are single precision: the tenth step brings the counter to 1.0000001, past
    // 1, so the fade takes ten steps and ends fully opaque.
    float alpha = 0;
    float t = 0;
    do {
        co_await Wait(kFadeStepSeconds);
        alpha += kFadeStep;
        if (image) image->color = {1, 1, 1, alpha};
        t += kFadeStep;
    } while (t <= 1);
    isFading = false;
}

void CloudBurst::OnDisable() {
    // A cloud at rest is left alone; going on would overwrite its authored colour with plain white
    // and enable its collider.
    if (!isHidden && !isFading) return;
    // Both routines are stopped before the picture is restored, so neither can later write a
    // half-faded alpha or switch the collider. Since they no longer run to their ends, their final
    // state is set here by hand.
    StopRoutines("HideCloud");
    StopRoutines("FadeInImage");
    isHidden = false;
    isFading = false;
    if (auto* image = Object().GetComponent<SpriteRenderer>()) image->color = kVisible;
    if (auto* collider = Object().GetComponent<Collider2D>()) collider->SetEnabled(true);
}

}  // namespace plimble
