#pragma once
// Whether the child can see the window: a minimised, hidden or unfocused window pauses the
// game as a phone pauses an app in the background. While away no game frame runs and the
// game clock stands still; the sound is held silent and goes on from where it was on return
// (still silent if a full-screen ad is up, which holds it too).

#include <SDL.h>

namespace plimble {

class World;

class WindowPresence {
public:
    explicit WindowPresence(World& world) : world_(world) {}

    // A window event; the sound pauses or resumes as the window goes or comes back.
    void Handle(const SDL_WindowEvent& event);
    [[nodiscard]] bool IsAway() const { return isMinimised_ || isHidden_ || isUnfocused_; }

private:
    World& world_;
    bool isMinimised_ = false;
    bool isHidden_ = false;
    bool isUnfocused_ = false;
};

}  // namespace plimble
