#pragma once
// Turns the window's mouse and touch events into the engine's touches, a frame at a time. The
// mouse is a touch like a finger (press begins it, motion moves it, release ends it); real
// touches are read where the device has them. SDL would also make mouse events out of
// touches and touches out of the mouse; both are switched off and dropped, so each physical
// press reaches the game once.
//
// A touch is reported Began, where it went down, in the next frame; Ended (or Cancelled when the
// window loses focus) in a later frame, never in the one it began in, so a quick click is
// seen down and then up; it is gone the frame after it ended. A touch takes the lowest id not
// in use. Positions are pixels of the drawable with the origin at the bottom left.

#include <SDL.h>

#include <vector>

#include "platform/core/Math.h"

namespace plimble {

class Input;

class SdlInput {
public:
    // Before SDL_Init: no synthetic mouse events from touches, nor touches from the mouse.
    static void ConfigureHints();

    // The window's size in its own coordinates (mouse events) and in pixels (drawing).
    void SetScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Handle(const SDL_Event& event);
    // Lifts every touch as cancelled (the window lost the focus).
    void CancelAll();
    // Gives the frame's touches and mouse to the engine and moves on to the next frame.
    void ApplyTo(Input& input);

private:
    struct Finger {
        int id = 0;
        bool isMouse = false;
        SDL_FingerID source = 0;  // for touches
        Vector2 pressedAt;        // pixels, origin bottom left
        Vector2 position;         // now
        Vector2 reported;         // as given to the engine last
        bool isReported = false;  // its Began has been given to the engine
        bool isLifting = false;
        bool isCancelled = false;
        bool isGone = false;      // its end has been given to the engine
    };

    [[nodiscard]] Vector2 FromWindow(int x, int y) const;
    [[nodiscard]] Vector2 FromTouch(float x, float y) const;
    void Begin(bool isMouse, SDL_FingerID source, Vector2 position);
    Finger* Held(bool isMouse, SDL_FingerID source);
    [[nodiscard]] int FreeId() const;

    std::vector<Finger> fingers_;  // oldest first
    Vector2 mousePosition_;
    bool isMousePressed_ = false;  // the mouse went down since the last frame
    int windowWidth_ = 1, windowHeight_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace plimble
