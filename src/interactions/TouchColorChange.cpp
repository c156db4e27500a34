/*
 * Tints the sprite at once and leaves the return to white to a timed routine, one for each tap.
 * `isTinted` tells OnDisable whether there is a tint to undo.
 */
#include "interactions/TouchColorChange.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchColorChange::Describe(ComponentType::Builder<TouchColorChange>& type) {
    type.Field("sound", &TouchColorChange::sound, kRequired).Check([](const TouchColorChange& t) {
        return t.Object().GetComponent<SpriteRenderer>() ? "" : "the object needs a SpriteRenderer to tint";
    });
}

void TouchColorChange::Answer() {
    if (auto* image = Object().GetComponent<SpriteRenderer>()) {
        // Starting at 1 leaves out the white at 0, so the index runs from 1 to 6.
        image->color = colors[static_cast<size_t>(GetWorld().GetRandom().Range(1, static_cast<int>(colors.size())))];
        isTinted = true;
        StartRoutine("RevertWhite", RevertWhite(image));
    }
    if (sound) sound->Play();
}

Routine TouchColorChange::RevertWhite(Ref<SpriteRenderer> image) {
    co_await Wait(kTintSeconds);
    isTinted = false;
    if (image) image->color = colors[0];
}

void TouchColorChange::OnDisable() {
    // Without a tint the sprite keeps whatever colour it has.
    if (!isTinted) return;
    isTinted = false;
    // A timer left running could cut short a later tint.
    StopRoutines("RevertWhite");
    if (auto* image = Object().GetComponent<SpriteRenderer>()) image->color = colors[0];
}

}  // namespace plimble
