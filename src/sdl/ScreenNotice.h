#pragma once
// A short message shown at the bottom of the screen for a few seconds, such as the share
// sheet's "copied to the clipboard". Anyone may call Show; the scene renderer draws it.

#include <optional>
#include <string>

namespace plimble {

class ScreenNotice {
public:
    static constexpr double kShowSeconds = 3.0;  // seconds of game time

    // Replaces any notice on screen; its time starts at the next drawn frame.
    void Show(std::string text);
    // The text to draw in a frame at game time `now`, while its time lasts.
    [[nodiscard]] std::optional<std::string> TextAt(double now);

private:
    std::string text_;
    std::optional<double> shownAt_;  // game seconds of the first frame that drew it
    bool isPending_ = false;
};

}  // namespace plimble
