#pragma once
// Quitting the application. Headless runs log "[system] quit" and the runner ends the run
// after the frame.

namespace plimble {

class AppQuit {
public:
    virtual ~AppQuit() = default;
    virtual void Quit();
    [[nodiscard]] bool Requested() const { return requested_; }

private:
    bool requested_ = false;
};

}  // namespace plimble
