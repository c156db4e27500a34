/*
 * Gathers SDL mouse and finger events between frames and hands them to the game as touches. Handle
 * keeps a Finger for each press, the left mouse button included, in drawable pixels with y
 * pointing up. ApplyTo then reports one phase per finger and call, and forgets a finger once its
 * end is reported. A tap that starts and ends between two calls is thus still seen, as Began and
 * then Ended one call later.
 */
#include "sdl/SdlInput.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace plimble {

void SdlInput::ConfigureHints() {
    // Handle takes both kinds of event, so with SDL deriving one from the other a single tap would
    // arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::SetScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1, because FromWindow divides by the window size.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
}

Vector2 SdlInput::FromWindow(int x, int y) const {
    // On a high-density screen the drawable has more pixels than the window has points.
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    // SDL's y runs down, the result's runs up: in a 400x300 window with an 800x600 drawable, (100,
    // 50) becomes (200, 500).
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy};
}

Vector2 SdlInput::FromTouch(float x, float y) const {
    // Touch positions are fractions of the window, from its top left.
    return {x * static_cast<float>(drawableWidth_), (1 - y) * static_cast<float>(drawableHeight_)};
}

// The lowest number not in use: with 0 and 2 held it is 1. A lifted finger keeps its id until its
// end has been reported.
int SdlInput::FreeId() const {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    return id;
}

void SdlInput::Begin(bool isMouse, SDL_FingerID source, Vector2 position) {
    Finger finger;
    finger.id = FreeId();
    finger.isMouse = isMouse;
    finger.source = source;
    finger.position = finger.pressedAt = finger.reported = position;
    fingers_.push_back(finger);
}

// Skips lifting fingers, so a quick second press gets an entry of its own while the first still
// waits to report its end.
SdlInput::Finger* SdlInput::Held(bool isMouse, SDL_FingerID source) {
    for (Finger& f : fingers_)
        if (!f.isLifting && f.isMouse == isMouse && (isMouse || f.source == source)) return &f;
    return nullptr;
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        mousePosition_ = FromWindow(event.button.x, event.button.y);
        if (!Held(true, 0)) {
            Begin(true, 0, mousePosition_);
            isMousePressed_ = true;
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        mousePosition_ = FromWindow(event.motion.x, event.motion.y);
        if (Finger* f = Held(true, 0)) f->position = mousePosition_;
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        mousePosition_ = FromWindow(event.button.x, event.button.y);
        if (Finger* f = Held(true, 0)) {
            f->position = mousePosition_;
            f->isLifting = true;
        }
        break;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        if (!Held(false, event.tfinger.fingerId)) Begin(false, event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        if (Finger* f = Held(false, event.tfinger.fingerId)) f->position = FromTouch(event.tfinger.x, event.tfinger.y);
        break;
    case SDL_FINGERUP:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        if (Finger* f = Held(false, event.tfinger.fingerId)) {
            f->position = FromTouch(event.tfinger.x, event.tfinger.y);
            f->isLifting = true;
        }
        break;
    case SDL_WINDOWEVENT:
        // The release may go to another window, which would leave the finger held down here.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
        break;
    default:
        break;
    }
}

void SdlInput::CancelAll() {
    for (Finger& f : fingers_) {
        // A finger already lifted keeps its ordinary Ended instead of turning into Cancelled.
        if (f.isLifting) continue;
        f.isLifting = true;
        f.isCancelled = true;
    }
}

void SdlInput::ApplyTo(Input& input) {
    std::vector<Touch> touches;
    touches.reserve(fingers_.size());
    bool isMouseHeld = false;
    for (Finger& f : fingers_) {
        Touch touch{f.id, f.position, TouchPhase::Stationary};
        if (!f.isReported) {
            // Where it went down, even if it has moved or lifted since: the press lands there.
            touch.phase = TouchPhase::Began;
            touch.position = f.pressedAt;
            f.isReported = true;
            f.reported = f.pressedAt;
        } else if (f.isLifting) {
            touch.phase = f.isCancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            f.isGone = true;
        } else {
            // Compared with the last report, not the last event, so a finger that moved away and
            // back within a frame is Stationary. Movement before Began was reported shows up here
            // as Moved one call later.
            touch.phase = f.position == f.reported ? TouchPhase::Stationary : TouchPhase::Moved;
            f.reported = f.position;
        }
        // Also true in the call that reports Began, even if the button is already up again, so the
        // press and the held state agree.
        if (f.isMouse && !f.isGone) isMouseHeld = true;
        touches.push_back(touch);
    }
    // Removed only after the loop, which still refers to the elements.
    std::erase_if(fingers_, [](const Finger& f) { return f.isGone; });
    input.SetTouches(std::move(touches));
    input.SetMouse(mousePosition_, isMouseHeld, isMousePressed_);
    // The press lasts for one call, however long the button stays down.
    isMousePressed_ = false;
}

}  // namespace plimble
