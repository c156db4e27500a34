#pragma once
// What the player's fingers and mouse do this frame. The front end (the desktop window or the
// headless input script) fills it before each frame; components only read it. Positions are
// pixels with the origin at the bottom left of the screen.

#include <vector>

#include "platform/core/Math.h"

namespace plimble {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Touches down this frame, oldest first; a touch is listed with Ended or Cancelled in the
    // frame it lifts and is gone in the next.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    [[nodiscard]] const std::vector<Touch>& Touches() const { return touches_; }

    [[nodiscard]] Vector2 MousePosition() const { return mousePosition_; }
    [[nodiscard]] bool MouseButtonHeld() const { return mouseHeld_; }
    [[nodiscard]] bool MouseButtonPressedThisFrame() const { return mousePressed_; }

    [[nodiscard]] int ScreenWidth() const { return screenWidth_; }
    [[nodiscard]] int ScreenHeight() const { return screenHeight_; }

    // --- filled by the front end ---
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void SetMouse(Vector2 position, bool held, bool pressedThisFrame) {
        mousePosition_ = position;
        mouseHeld_ = held;
        mousePressed_ = pressedThisFrame;
    }

private:
    std::vector<Touch> touches_;
    Vector2 mousePosition_;
    bool mouseHeld_ = false;
    bool mousePressed_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

}  // namespace plimble
