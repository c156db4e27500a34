/*
 * Holds one message whose time on screen starts at the first TextAt after Show, so a repeated Show
 * begins the time afresh.
 */
#include "sdl/ScreenNotice.h"

namespace plimble {

void ScreenNotice::Show(std::string text) {
    text_ = std::move(text);
    shownAt_.reset();
    isPending_ = true;
}

std::optional<std::string> ScreenNotice::TextAt(double now) {
    if (!isPending_) return std::nullopt;
    if (!shownAt_) shownAt_ = now;
    if (now - *shownAt_ >= kShowSeconds) {
        isPending_ = false;
        return std::nullopt;
    }
    return text_;
}

}  // namespace plimble
