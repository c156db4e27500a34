/*
 * Drops the taps that don't count before they reach a responder's Answer.
 */
#include "interactions/TapResponder.h"

#include "core/GameManager.h"

namespace plimble {

void TapResponder::OnTap(const PointerEvent& event) {
    if (GameManager::TapsBlocked()) return;
    if (event.clickCount != 1) return;
    Answer();
}

}  // namespace plimble
