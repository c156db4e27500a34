/*
 * Scales the alpha of an object's pictures and texts up from zero. OnEnable records the alphas it
 * finds and starts a routine that rewrites them each frame as a share of the recorded values.
 * OnDisable puts the full values back, as the next OnEnable would otherwise record half-faded
 * ones.
 */
#include "core/FadeIn.h"

#include <algorithm>

#include "platform/content/FieldRegistration.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plimble {

void FadeIn::Describe(ComponentType::Builder<FadeIn>& type) { type.Field("seconds", &FadeIn::seconds); }

float FadeIn::Opacity(float elapsed, float seconds) {
    // Negated so that a NaN duration, like zero or less, gives full opacity instead of reaching
    // the division.
    if (!(seconds > 0)) return 1;
    const float share = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    // Half way through, 0.25 of 0.5 seconds, the share 0.5 gives 0.25.
    return share * share;
}

void FadeIn::OnEnable() {
    images_.clear();
    texts_.clear();
    for (Image* image : Object().GetComponentsInChildren<Image>(true)) images_.emplace_back(image, image->color.a);
    for (Text* text : Object().GetComponentsInChildren<Text>(true)) texts_.emplace_back(text, text->color.a);
    Show(0);
    StartRoutine("Fade", Fade());
}

// Put away part way, the pictures keep their own opacity for the next showing.
void FadeIn::OnDisable() { Show(1); }

Routine FadeIn::Fade() {
    for (float elapsed = 0; elapsed < seconds; elapsed += GetWorld().DeltaTime()) {
        Show(Opacity(elapsed, seconds));
        co_await NextFrame();
    }
    Show(1);
}

void FadeIn::Show(float opacity) {
    for (auto& [image, own] : images_)
        if (image) image->color.a = own * opacity;
    for (auto& [text, own] : texts_)
        if (text) text->color.a = own * opacity;
}

}  // namespace plimble
