/*
 * Folds window events into three independent flags and touches the sound only when their combined
 * answer, IsAway(), flips.
 */
#include "app/WindowPresence.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Services.h"

namespace plimble {

void WindowPresence::Handle(const SDL_WindowEvent& event) {
    const bool wasAway = IsAway();
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED: isMinimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: isMinimised_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: isHidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: isHidden_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: isUnfocused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: isUnfocused_ = false; break;
        default: return;
    }
    // Minimised and then unfocused pauses the sound once, as the second event finds the window
    // already away; a restore alone then changes nothing until focus returns too.
    if (IsAway() == wasAway) return;
    LogLine(IsAway() ? "[system] window away: paused" : "[system] window back: resumed");
    Services& services = world_.GetServices();
    // Without audio the flags are already updated, so IsAway() still holds.
    if (!services.audio) return;
    const bool isAdUp = services.ads && services.ads->FullScreenAd();
    services.audio->SetPaused(IsAway() || isAdUp);
}

}  // namespace plimble
