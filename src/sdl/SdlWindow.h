#pragma once
// The game's window: resizable, full screen on request or with F11. With a graphics device it is
// drawn by an accelerated renderer that waits for the display's refresh; without one, by SDL's
// software renderer straight into the window (see GraphicsDevice.h). In the browser it is the
// page's canvas, drawn through WebGL where the browser has it. The drawable may have more
// pixels than the window has points (high-density screens); the game draws and lays out in drawable
// pixels.

#include <SDL.h>

#include <memory>
#include <string>

namespace plimble {

struct WindowDef {
    std::string title = "Plimble";
    int width = 1280;  // window points
    int height = 720;
    bool isFullscreen = false;
};

// A size in pixels, or in window points (see WindowSize).
struct PixelSize {
    int width = 0;
    int height = 0;
};

class SdlWindow {
public:
    // Starts SDL's video and opens the window; nothing, with `error` set, when there is no
    // display or no renderer.
    static std::unique_ptr<SdlWindow> Open(const WindowDef& def, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    // In the window's points, as mouse positions are given.
    [[nodiscard]] PixelSize WindowSize() const;
    // In pixels, as the game draws.
    [[nodiscard]] PixelSize DrawableSize() const;
    void ToggleFullscreen();
    void Present() { SDL_RenderPresent(renderer_); }

private:
    SdlWindow() = default;
    // The window alone, with `flags` besides the usual ones; false with `error` set.
    bool OpenWindow(const WindowDef& def, Uint32 flags, std::string& error);
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace plimble
