#include "sdl/SdlWindow.h"

#include "sdl/SdlInput.h"
#include "sdl/GraphicsDevice.h"

namespace plimble {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowDef& def, std::string& error) {
    SdlInput::ConfigureHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (is there a display? run with --headless without one)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
#ifdef __EMSCRIPTEN__
    // The browser draws through WebGL at the screen's own pixels (the canvas's page size times
    // the device's pixel ratio). Without WebGL the software renderer's picture is the canvas's
    // page size, which the browser stretches: its picture is put on the canvas as it is, so a
    // canvas of more pixels would show it in a corner.
    if (w->OpenWindow(def, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL, error))
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) {
        w->Close();
        if (!w->OpenWindow(def, 0, error)) return nullptr;
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
#else
    if (!w->OpenWindow(def, SDL_WINDOW_ALLOW_HIGHDPI, error)) return nullptr;
    // Without a graphics device the software renderer draws straight into the window. SDL would
    // otherwise put the window's picture in an OpenGL texture, loading llvmpipe all the same.
    // SDL_RENDER_DRIVER, where it is set, chooses instead.
    const bool isSoftware = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !HasGraphicsDevice();
    if (isSoftware) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
#endif
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    return w;
}

bool SdlWindow::OpenWindow(const WindowDef& def, Uint32 flags, std::string& error) {
    flags |= SDL_WINDOW_RESIZABLE;
    if (def.isFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!window_) error = std::string("cannot open a window: ") + SDL_GetError();
    return window_ != nullptr;
}

void SdlWindow::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

SdlWindow::~SdlWindow() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize SdlWindow::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

PixelSize SdlWindow::DrawableSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    return size;
}

void SdlWindow::ToggleFullscreen() {
    const bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace plimble
