/*
 * Animates the dialog's stars from a routine that begins on every enable, and offers the operation
 * that closes the dialog. SetStar swaps the sprite for both emptying and filling, picking it by
 * index from starImages, so the order of those two sprites matters.
 */
#include "menus/RateUsStarClick.h"

#include "core/GameManager.h"
#include "menus/SceneManagerHome.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/Image.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr float kStarSeconds = 0.3f;  // between one star filling and the next
constexpr size_t kEmptyStar = 0;
constexpr size_t kFilledStar = 1;
}  // namespace

void RateUsStarClick::Describe(ComponentType::Builder<RateUsStarClick>& type) {
    type.Field("btnStars", &RateUsStarClick::btnStars)
        .Field("starImages", &RateUsStarClick::starImages, kRequired)
        .Operation("CloseRateUS", &RateUsStarClick::CloseRateUS)
        .Check([](const RateUsStarClick& r) {
            return r.starImages.size() == 2 ? "" : "starImages needs two sprites: the empty star, then the filled one";
        });
}

void RateUsStarClick::OnEnable() {
    // Emptied at once, since ShowStars waits before the first star too: three stars would fill at
    // 0.3, 0.6 and 0.9 s.
    for (const Ref<Button>& star : btnStars) SetStar(star, kEmptyStar);
    StartRoutine("ShowStars", ShowStars());
}

Routine RateUsStarClick::ShowStars() {
    for (size_t i = 0; i < btnStars.size(); ++i) {
        co_await Wait(kStarSeconds);
        SetStar(btnStars[i], kFilledStar);
        if (auto* sound = Object().GetComponent<SoundSource>()) sound->Play();
    }
}

void RateUsStarClick::SetStar(const Ref<Button>& star, size_t picture) {
    // An unset star or a missing sprite is skipped, but ShowStars still plays the sound for that
    // step.
    if (!star || picture >= starImages.size()) return;
    if (auto* image = star->Object().GetComponent<Image>()) image->sprite = starImages[picture];
}

void RateUsStarClick::CloseRateUS() {
    GameManager::PlayCloseSound();
    if (SceneManagerHome::instance) SceneManagerHome::instance->HideRateUsCanvas();
}

}  // namespace plimble
