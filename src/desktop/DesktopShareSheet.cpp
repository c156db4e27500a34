/*
 * Puts the shared text on SDL's clipboard and passes the outcome, success or failure, to the
 * notice callback.
 */
#include "desktop/DesktopShareSheet.h"

#include <SDL.h>

#include <utility>

#include "platform/core/Log.h"

namespace plimble {

DesktopShareSheet::DesktopShareSheet(ShowNotice showNotice) : showNotice_(std::move(showNotice)) {}

void DesktopShareSheet::Share(const std::string& subject, const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        LogLine(std::string("[system] share failed: the clipboard is not available: ") + SDL_GetError());
        // Calling an empty std::function throws, so the callback is tested first; the notice names
        // the subject, not the text.
        if (showNotice_) showNotice_("Could not copy to the clipboard: " + subject);
        return;
    }
    if (showNotice_) showNotice_("Copied to the clipboard: " + subject);
}

}  // namespace plimble
