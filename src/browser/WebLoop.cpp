#include "browser/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "sdl/SdlInput.h"
#include "sdl/SdlWindow.h"
#include "sdl/SceneRenderer.h"
#include "core/SceneIndex.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

// What web/screen.js saw since the last frame.
constexpr int kRedraw = 1;     // the canvas may have been cleared
constexpr int kWasHidden = 2;  // the page was hidden: no frames came meanwhile
constexpr int kHidden = 4;     // the page is hidden now

EM_JS(int, plimble_take_page_events, (), {
    var screen = Module['plimbleScreen'];
    return screen ? screen.take() : 0;
});

// The page shows the canvas from the first frame that holds all its art on.
EM_JS(void, plimble_show_game, (), {
    if (Module['plimbleShown']) Module['plimbleShown']();
});

EM_JS(void, plimble_keep_awake, (int isWanted), {
    var screen = Module['plimbleScreen'];
    if (screen) screen.keepAwake(!!isWanted);
});

}  // namespace

WebLoop::WebLoop(const Options& options) : options_(options), world_(std::make_unique<World>(options.seed)) {}

WebLoop::~WebLoop() {
    if (world_) world_->GetServices().pictures = nullptr;
}

bool WebLoop::Start() {
    try {
        setup_ = std::make_unique<GameSetup>(*world_, options_);
    } catch (const SetupError& e) {
        PrintError("plimble: " + e.message);
        return false;
    }
    std::string error;
    window_ = SdlWindow::Open({"Plimble", options_.width, options_.height, false}, error);
    if (!window_) {
        PrintError("plimble: " + error);
        return false;
    }
    renderer_ = std::make_unique<SceneRenderer>(window_->Renderer(), BakedArtFolders(), UiFontFile());
    renderer_->RasteriseArtWith(&art_);
    world_->GetServices().pictures = &renderer_->Pictures();
    input_ = std::make_unique<SdlInput>();
    run_ = std::make_unique<GameRun>(*world_, options_);
    return run_->Start();
}

bool WebLoop::Step() {
    const PixelSize points = window_->WindowSize(), pixels = window_->DrawableSize();
    input_->SetScreen(points.width, points.height, pixels.width, pixels.height);
    const int pageEvents = plimble_take_page_events();
    if (pageEvents & kRedraw) renderer_->Invalidate();
    // The game was paused while the page was hidden: its time goes on from where it stopped.
    if (pageEvents & (kWasHidden | kHidden)) lastStart_ = -1;
    if (pageEvents & kHidden) return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) renderer_->Invalidate();
        input_->Handle(event);
    }

    const double now = emscripten_get_now() / 1000;
    const float delta = lastStart_ < 0 ? 1.0f / 60 : static_cast<float>(std::clamp(now - lastStart_, 0.0, kMaxStepSeconds));
    if (lastStart_ >= 0) time_ += delta;
    lastStart_ = now;

    world_->GetInput().SetScreenSize(pixels.width, pixels.height);
    input_->ApplyTo(world_->GetInput());
    if (!run_->RunFrame(time_, delta)) return false;
    FollowScene();
    // A frame like the one on the canvas is left as it is: the canvas keeps showing it.
    if (renderer_->DrawChanged(*world_, &setup_->Notice())) window_->Present();
    // The canvas is shown once a frame has all its art, so that the home screen does not
    // appear piece by piece as the browser draws its pictures; past kArtWaitSeconds, as it is.
    if (!isShown_ && (!renderer_->IsMissingArt() || time_ >= kArtWaitSeconds)) {
        // For the page's timing: the first frame is on the canvas.
        EM_ASM(performance.mark('plimble-first-frame'));
        plimble_show_game();
        isShown_ = true;
    }
    return !run_->IsQuitRequested();
}

}  // namespace plimble

namespace plimble {

void WebLoop::FollowScene() {
    const int scene = world_->Scenes().Active().index;
    if (scene == activeScene_) return;
    activeScene_ = scene;
    plimble_keep_awake(IsRhyme(static_cast<SceneIndex>(scene)) ? 1 : 0);
}

}  // namespace plimble
