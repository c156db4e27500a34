#pragma once
// Walks a layered scroller for a while on each swipe: a swipe to the left scrolls the layers
// left, one to the right scrolls them right, and each swipe restarts the countdown in the new
// direction. The countdown starts in the frame of the swipe, and runs out at once if the
// scroller was already moving when swiping began. On its own it serves scenes without a
// director; the rhyme directors build on it and move their characters with the scene.

#include "motion/MoveScene.h"
#include "motion/Swipe.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class SwipeScroller : public Component {
public:
    static void Describe(ComponentType::Builder<SwipeScroller>& type);

    SwipeScroller() = default;

    Ref<Swipe> swipe;
    Ref<MoveScene> moveScene;
    float timeMoveAfterSwipe = 1;  // seconds the scene scrolls after one swipe

    // A swipe to the left: the scene scrolls left.
    virtual void MoveLeft();
    // A swipe to the right: the scene scrolls right.
    virtual void MoveRight();

protected:
    explicit SwipeScroller(float defaultTimeMoveAfterSwipe) : timeMoveAfterSwipe(defaultTimeMoveAfterSwipe) {}

    void Step() override;

    // What walks along with the scene, turned to face right (`isRight`) or left.
    virtual void MoveCharactersonSwipe(bool /*isRight*/) {}
    // Ends their walk.
    virtual void StopCharacters() {}

    bool isCharacterMoving = false;    // set by MoveCharactersonSwipe, cleared by StopCharacters
    float tempTimeMoveAfterSwipe = 0;  // seconds left of the current walk

private:
    void Walk(int direction, bool isRight);
};

}  // namespace plimble
