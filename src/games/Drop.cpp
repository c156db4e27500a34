#include "games/Drop.h"

#include "core/GameManager.h"
#include "games/Drag.h"
#include "games/PuzzleGame.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void Drop::Describe(ComponentType::Builder<Drop>& type) {
    type.Field("dragItemRef", &Drop::dragItemRef, kRequired)
        .Field("character", &Drop::character, kRequired)
        .Field("highlightAnimator", &Drop::highlightAnimator)
        .Operation("HighlightImage", &Drop::HighlightImage)
        .Operation("DropComplete", &Drop::DropComplete)
        .Check([](const Drop& d) {
            return d.Object().GetComponent<SpriteRenderer>() ? "" : "a shadow needs a SpriteRenderer for its highlight";
        });
}

void Drop::OnStart() {
    if (!highlightAnimator) highlightAnimator = Object().GetComponent<Animator>();
    image = Object().GetComponent<SpriteRenderer>();
    if (image) image->SetEnabled(false);
}

bool Drop::IsLit() const {
    // Without an animation the picture alone shows whether the highlight is on, so that it
    // still goes out when the sticker is let go.
    if (highlightAnimator) return highlightAnimator->IsActiveAndEnabled();
    return image && image->Enabled();
}

void Drop::Step() {
    if (!dragItemRef || !dragItemRef->IsActiveAndEnabled()) return;
    const bool lit = IsLit();
    if (dragItemRef->isDragged && !lit) {
        if (image) image->SetEnabled(true);
        if (highlightAnimator) highlightAnimator->SetEnabled(true);
        HighlightImage(kHighlightAlpha);
    } else if (!dragItemRef->isDragged && lit) {
        if (highlightAnimator) highlightAnimator->SetEnabled(false);
        if (image) image->SetEnabled(false);
    }
}

void Drop::HighlightImage(float alphaValue) {
    if (image) image->color.a = alphaValue;
}

void Drop::OnDrop(const PointerEvent& event) {
    Drag* dropped = event.dragged ? event.dragged->GetComponent<Drag>() : nullptr;
    // Any other sticker glides home through its own release and drag end.
    if (!dropped || dropped != dragItemRef.Get() || dropped->isDropped) return;
    dropped->isDropped = true;
    DropComplete();
}

void Drop::DropComplete() {
    if (Drag* sticker = dragItemRef.Get()) {
        sticker->Object().SetActive(false);
        sticker->GetTransform().SetPosition(sticker->defaultPosition);
        sticker->isDropped = false;
        sticker->isDragged = false;
    }
    if (character) {
        if (auto* animator = character->GetComponent<Animator>()) animator->SetEnabled(true);
        character->SetActive(true);
    }
    PuzzleGame::stickerCompleteCounter += 1;
    if (highlightAnimator) highlightAnimator->SetEnabled(false);
    if (image) image->SetEnabled(false);
    if (GameManager::instance && GameManager::instance->sparkLightParticleBig)
        Instantiate(*GameManager::instance->sparkLightParticleBig, GetTransform().Position(), Quaternion::Identity());
    if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->PlayDropCorrectSound();
    if (highlightAnimator) highlightAnimator->Object().SetActive(false);
}

}  // namespace plimble
