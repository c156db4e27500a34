#pragma once
// A sticker's shadow: lit while its own sticker is held, it takes only that sticker. A correct
// drop puts the sticker away at home, shows the full character in its place, counts the
// placement for the puzzle, sparks, plays the correct-drop clip (cutting off the wrong-drop
// clip the release has just started) and puts the shadow's highlight object away.
//
// A sticker let go off the engine's drop (the finger's point outside the shadow's collider)
// still lands when DropCatch takes it: the shadow watches its sticker while it is held and
// judges the release by the last place it was seen. Put away (taking its sticker puts its
// highlight object, the shadow itself, away), it forgets that watch, so a shadow brought back
// for a replay judges no release from the last round.
//
// The highlight is the sprite renderer on the shadow's own object, with the animation
// controller there unless `highlightAnimator` names another.

#include "platform/animation/Animator.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"

namespace plimble {

class Drag;
class SceneObject;
class SpriteRenderer;

class Drop : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<Drop>& type);

    static constexpr float kHighlightAlpha = 0.64705884f;  // 165 / 255

    Ref<Drag> dragItemRef;
    Ref<SceneObject> character;
    Ref<Animator> highlightAnimator;

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kDrop; }
    void OnDrop(const PointerEvent& event) override;

    void HighlightImage(float alphaValue);
    void DropComplete();

protected:
    void OnStart() override;
    void OnDisable() override;
    void Step() override;

private:
    [[nodiscard]] bool IsLit() const;
    void WatchHeld();
    [[nodiscard]] bool CatchesLetGo() const;

    Ref<SpriteRenderer> image;
    bool watching = false;  // the sticker was held at the last step
    Rect heldPicture;       // pixels, as last seen held
    Vector2 heldFinger;
};

}  // namespace plimble
