#include "motion/SwipeScroller.h"

#include "platform/core/World.h"

namespace plimble {

namespace {
constexpr int kLayersLeft = -1;
constexpr int kLayersRight = 1;
}  // namespace

void SwipeScroller::Describe(ComponentType::Builder<SwipeScroller>& type) {
    type.Field("swipe", &SwipeScroller::swipe, kRequired)
        .Field("moveScene", &SwipeScroller::moveScene, kRequired)
        .Field("timeMoveAfterSwipe", &SwipeScroller::timeMoveAfterSwipe);
}

void SwipeScroller::Step() {
    if (!swipe || !moveScene || !swipe->enableSwipe) return;
    if (swipe->SwipeLeft()) {
        Walk(kLayersLeft);
    } else if (swipe->SwipeRight()) {
        Walk(kLayersRight);
    }
    if (!moveScene->isMoving) return;
    tempTimeMoveAfterSwipe -= GetWorld().DeltaTime();
    if (tempTimeMoveAfterSwipe < 0) moveScene->isMoving = false;
}

void SwipeScroller::Walk(int direction) {
    moveScene->moveDirection = direction;
    moveScene->isMoving = true;
    tempTimeMoveAfterSwipe = timeMoveAfterSwipe;
}

}  // namespace plimble
