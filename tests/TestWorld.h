#pragma once
// A fresh engine for one test: a World with the test program's component types registered,
// an assets folder of the test's choosing and a clock stepped by hand.

#include <string>

#include "platform/core/World.h"

namespace plimble::testing {

// The component types a test program knows, registered once: the engine's alone in the
// engine's tests, the engine's and the game's in the others. Each program defines it.
void RegisterTestComponents();

class TestWorld {
public:
    explicit TestWorld(std::string assetsDir = PLIMBLE_TEST_FIXTURES "/assets", unsigned seed = 1);
    World& world() { return world_; }
    World* operator->() { return &world_; }

    // Runs one frame of 1/fps seconds.
    void Frame();
    // Runs frames until game time reaches `seconds` (inclusive, within a microsecond).
    void RunUntil(double seconds);
    void RunFrames(int count);
    [[nodiscard]] double Time() const { return static_cast<double>(frame_) / fps_; }
    void SetFps(int fps) { fps_ = fps; }

private:
    World world_;
    long long frame_ = -1;
    int fps_ = 60;
};

}  // namespace plimble::testing
