#include "browser/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "sdl/SdlInput.h"
#include "sdl/SdlWindow.h"
#include "sdl/SceneRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"

namespace plimble {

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
    world_->GetServices().pictures = &renderer_->Pictures();
    input_ = std::make_unique<SdlInput>();
    run_ = std::make_unique<GameRun>(*world_, options_);
    return run_->Start();
}

bool WebLoop::Step() {
    const PixelSize points = window_->WindowSize(), pixels = window_->DrawableSize();
    input_->SetScreen(points.width, points.height, pixels.width, pixels.height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_->Handle(event);

    const double now = emscripten_get_now() / 1000;
    const float delta = lastStart_ < 0 ? 1.0f / 60 : static_cast<float>(std::clamp(now - lastStart_, 0.0, kMaxStepSeconds));
    if (lastStart_ >= 0) time_ += delta;
    lastStart_ = now;

    world_->GetInput().SetScreenSize(pixels.width, pixels.height);
    input_->ApplyTo(world_->GetInput());
    if (!run_->RunFrame(time_, delta)) return false;
    renderer_->Draw(*world_, &setup_->Notice());
    window_->Present();
    if (!isFirstFrameMarked_) {
        // For the page's timing: the first frame is on the canvas.
        EM_ASM(performance.mark('plimble-first-frame'));
        isFirstFrameMarked_ = true;
    }
    return !run_->IsQuitRequested();
}

}  // namespace plimble
