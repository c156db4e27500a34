/*
 * Two routes end in the same finish: OnDrop hears the engine's drop event, and Step notices a
 * release that the event missed. While the sticker is dragged, WatchHeld stores its picture and
 * the finger in pixels, and CatchesLetGo judges that stored place on the first step after the drag
 * ends. Both routes set the sticker's isDropped before calling DropComplete, which clears it again
 * for the next round. Step also keeps the highlight in agreement with the drag state.
 */
#include "games/Drop.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "games/Drag.h"
#include "games/DropCatch.h"
#include "games/PuzzleGame.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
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
    // Dark until the sticker is picked up. An animator that starts enabled is switched off by the
    // first Step that finds the sticker active and not dragged.
    if (image) image->SetEnabled(false);
}

void Drop::OnDisable() {
    // A drop through the engine puts the shadow away before its next step could end the watch.
    watching = false;
}

bool Drop::IsLit() const {
    // Without an animation the picture alone shows whether the highlight is on, so that it
    // still goes out when the sticker is let go.
    if (highlightAnimator) return highlightAnimator->IsActiveAndEnabled();
    return image && image->Enabled();
}

namespace {
// The projected corners may come out in either order, so the smaller one becomes the origin and
// the sizes are made positive: x values of 300 and 100 give x 100 and width 200. DropCatch's
// overlap sums need sizes that are not negative.
Rect PixelsOf(const Camera& camera, const Bounds& world) {
    const Vector3 a = camera.WorldToScreenPoint(world.min);
    const Vector3 b = camera.WorldToScreenPoint(world.max);
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
}  // namespace

void Drop::Step() {
    if (!dragItemRef || !dragItemRef->IsActiveAndEnabled()) {
        watching = false;
        return;
    }
    if (dragItemRef->isDragged) WatchHeld();
    else if (watching) {
        // Cleared before the judgement, so one release is judged once; a miss is not tried again
        // on later steps.
        watching = false;
        if (!dragItemRef->isDropped && CatchesLetGo()) {
            dragItemRef->isDropped = true;
            DropComplete();
            return;
        }
    }
    // The switches are thrown only when the highlight disagrees with the drag state, not on every
    // step of a drag.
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

void Drop::WatchHeld() {
    Camera* camera = Camera::Main(GetWorld());
    auto* picture = dragItemRef->Object().GetComponent<SpriteRenderer>();
    // Without a camera or a picture the last stored place stays as it was, and no new watch
    // begins.
    if (!camera || !picture) return;
    heldPicture = PixelsOf(*camera, picture->WorldBounds());
    const Input& input = GetWorld().GetInput();
    // The first touch goes before the mouse, which serves only when no finger is down.
    heldFinger = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    watching = true;
}

bool Drop::CatchesLetGo() const {
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return false;
    // A shadow without a renderer counts as a single point here, which DropCatch::Around then
    // widens to the minimum side.
    const Bounds own = image ? image->WorldBounds() : Bounds{GetTransform().Position(), GetTransform().Position()};
    const float minSide = DropCatch::kMinSideShare * static_cast<float>(GetWorld().GetInput().ScreenHeight());
    return DropCatch::Around(PixelsOf(*camera, own), minSide).Catches(heldPicture, heldFinger);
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
        // The sticker goes home and loses both flags while it is hidden, so a replay only has to
        // make it active again.
        sticker->GetTransform().SetPosition(sticker->defaultPosition);
        sticker->isDropped = false;
        sticker->isDragged = false;
    }
    if (character) {
        if (auto* animator = character->GetComponent<Animator>()) animator->SetEnabled(true);
        character->SetActive(true);
    }
    // PuzzleGame::Step compares this count with the number it waits for, and so brings out the
    // next group or ends the round.
    PuzzleGame::stickerCompleteCounter += 1;
    if (highlightAnimator) highlightAnimator->SetEnabled(false);
    if (image) image->SetEnabled(false);
    if (GameManager::instance && GameManager::instance->sparkLightParticleBig)
        Instantiate(*GameManager::instance->sparkLightParticleBig, GetTransform().Position(), Quaternion::Identity());
    if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->PlayDropCorrectSound();
    if (highlightAnimator) highlightAnimator->Object().SetActive(false);
}

}  // namespace plimble
