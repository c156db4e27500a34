/*
 * Polls the swipe detector each frame and turns a flag into a timed walk, setting the scroller's
 * direction, its moving flag and the countdown together before calling the character hook. While
 * the scroller moves, the countdown falls by the frame time, and once below zero it stops both
 * scroller and characters.
 */
#include "motion/SwipeScroller.h"

#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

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
    // A disabled detector keeps its old flags, so they must not be read here. The countdown stands
    // still meanwhile.
    if (!swipe || !moveScene || !swipe->enableSwipe) return;
    if (swipe->SwipeLeft()) {
        MoveLeft();
    } else if (swipe->SwipeRight()) {
        MoveRight();
    }
    if (moveScene->isMoving) {
        tempTimeMoveAfterSwipe -= GetWorld().DeltaTime();
        if (tempTimeMoveAfterSwipe < 0) {
            moveScene->isMoving = false;
            StopCharacters();
        }
    } else if (moveScene->isSceneLimitReached && isCharacterMoving) {
        // The scroller stopped itself at an end of the scene.
        StopCharacters();
    }
}

void SwipeScroller::MoveLeft() { Walk(kLayersLeft, true); }

void SwipeScroller::MoveRight() { Walk(kLayersRight, false); }

void SwipeScroller::Walk(int direction, bool isRight) {
    // MoveLeft and MoveRight are public, so a call can arrive without Step's check.
    if (!moveScene) return;
    moveScene->moveDirection = direction;
    moveScene->isMoving = true;
    tempTimeMoveAfterSwipe = timeMoveAfterSwipe;
    MoveCharactersonSwipe(isRight);
}

}  // namespace plimble
