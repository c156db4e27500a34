#pragma once
// Quitting the application. Headless runs log "[system] quit" and the runner ends the run
// after the frame.
//
// A close request (the window's close button, Alt+F4, or "close" in an input script) is the
// outside asking the app to go: the game answers it through its handler, which may ask a
// grown-up first; without a handler the app quits at once.

#include <functional>

namespace plimble {

class AppQuit {
public:
    virtual ~AppQuit() = default;
    virtual void Quit();
    [[nodiscard]] bool Requested() const { return requested_; }

    void RequestClose();
    // Empty to take the handler away again.
    void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

private:
    bool requested_ = false;
    std::function<void()> closeHandler_;
};

}  // namespace plimble
