#pragma once
// Walks a layered scroller for a while on each swipe: a swipe to the left scrolls the layers
// left, one to the right scrolls them right, and each swipe restarts the countdown. It is the
// swipe handling of a rhyme director without the characters, for scenes that have no director.

#include "motion/MoveScene.h"
#include "motion/Swipe.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class SwipeScroller : public Component {
public:
    static void Describe(ComponentType::Builder<SwipeScroller>& type);

    Ref<Swipe> swipe;
    Ref<MoveScene> moveScene;
    float timeMoveAfterSwipe = 1;  // seconds the scene scrolls after one swipe

protected:
    void Step() override;

private:
    void Walk(int direction);

    float tempTimeMoveAfterSwipe = 0;  // seconds left of the current walk
};

}  // namespace plimble
