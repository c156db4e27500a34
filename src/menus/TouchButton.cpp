/*
 * Turns a single tap into a spark and a change of scene, and offers a direct way back to the home
 * screen.
 */
#include "menus/TouchButton.h"

#include "core/GameManager.h"
#include "menus/MenuScroll.h"
#include "menus/SparkAndLoad.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchButton::Describe(ComponentType::Builder<TouchButton>& type) {
    type.Field("sceneIndex", &TouchButton::sceneIndex, kRequired).Operation("GameExit", &TouchButton::GameExit);
}

void TouchButton::GameExit() {
    // Goes straight to LoadLevel: blocked taps do not hold it back, and no spark is made.
    if (GameManager::instance) GameManager::instance->LoadLevel(SceneIndex::MainScene);
}

void TouchButton::OnTap(const PointerEvent& event) {
    if (GameManager::TapsBlocked()) return;
    if (event.clickCount != 1 || !MenuScroll::enableButtonTouch) return;
    SparkAndLoad(Object(), sceneIndex);
}

}  // namespace plimble
