#pragma once
// The browser's frame loop: the browser calls Step once for each frame it shows
// (requestAnimationFrame, so at the display's rate), and each call runs one game frame and
// draws it into the page's canvas. The canvas follows the page's size (SDL resizes it with
// the page); game time is the real time since the first frame, each step clamped as on the
// desktop, so a tab in the background does not throw the game forward on its return.

#include <memory>

#include "runner/CommandLine.h"
#include "runner/GameRun.h"
#include "runner/GameSetup.h"

namespace plimble {

class SdlInput;
class SdlWindow;
class SceneRenderer;
class World;

class WebLoop {
public:
    static constexpr double kMaxStepSeconds = 0.1;  // the longest step of game time

    explicit WebLoop(const Options& options);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Opens the canvas and loads the home scene; false after an error (reported).
    [[nodiscard]] bool Start();
    // One frame; false once the run is over (the game quit, or an error was reported).
    [[nodiscard]] bool Step();

private:
    Options options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GameSetup> setup_;
    std::unique_ptr<GameRun> run_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    double time_ = 0;         // game seconds
    double lastStart_ = -1;   // the browser's clock at the last frame, in seconds
    bool isFirstFrameMarked_ = false;
};

}  // namespace plimble
