/*
 * Starts a tile's scene on a single tap, passing the tile's own object and its scene index to
 * SparkAndLoad.
 */
#include "menus/TouchMenu.h"

#include "menus/SparkAndLoad.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TouchMenu::Describe(ComponentType::Builder<TouchMenu>& type) {
    type.Field("sceneIndex", &TouchMenu::sceneIndex, kRequired);
}

void TouchMenu::OnTap(const PointerEvent& event) {
    if (event.clickCount != 1) return;
    if (sceneIndex == SceneIndex::Z_NoScene) return;
    SparkAndLoad(Object(), sceneIndex);
}

}  // namespace plimble
