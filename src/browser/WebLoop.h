#pragma once
// The browser's frame loop: the browser calls Step once for each frame it shows
// (requestAnimationFrame, so at the display's rate), and each call runs one game frame and
// draws it into the page's canvas. The canvas follows the page's size (SDL resizes it with
// the page); game time is the real time since the first frame, each step clamped as on the
// desktop. A hidden page gets no frames: the game is paused and its time goes on from where it
// stopped when the page is shown again (web/screen.js also stops the sound meanwhile). A frame
// like the one on the canvas is not drawn again; while a rhyme plays the page keeps the screen
// awake.

#include <memory>

#include "browser/BrowserArt.h"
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
    static constexpr double kArtWaitSeconds = 3;    // game time the first frame waits for its art

    explicit WebLoop(const Options& options);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Opens the canvas and loads the home scene; false after an error (reported).
    [[nodiscard]] bool Start();
    // One frame; false once the run is over (the game quit, or an error was reported).
    [[nodiscard]] bool Step();

private:
    // Tells the page whether a rhyme is on screen, once the scene changes.
    void FollowScene();

    Options options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GameSetup> setup_;
    std::unique_ptr<GameRun> run_;
    std::unique_ptr<SdlWindow> window_;
    BrowserArt art_;  // before the renderer, whose pictures it draws
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    double time_ = 0;         // game seconds
    double lastStart_ = -1;   // the browser's clock at the last frame, in seconds
    int activeScene_ = -1;    // the build number told to the page
    bool isShown_ = false;  // the page shows the canvas
};

}  // namespace plimble
