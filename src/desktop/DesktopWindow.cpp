/*
 * Opens the game's window once the environment shows there is somewhere to open it.
 * OpenDesktopWindow gives up with DisplayProblem's text if there is one; otherwise it sets the
 * window class and the hints, which have to be in place before SdlWindow::Open, and then the icon.
 * An icon that cannot be loaded is passed over, and the window opens without it.
 */
#include "desktop/DesktopWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace plimble {

namespace {

// A variable that is set but empty counts as not set.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

void SetIcon(SDL_Renderer* renderer, const std::string& iconFile) {
    if (iconFile.empty()) return;
    SDL_Surface* icon = IMG_Load(iconFile.c_str());
    if (!icon) return;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go now.
    SDL_FreeSurface(icon);
}

}  // namespace

std::string DisplayProblem() {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER")) return {};
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "run with --headless to play without a window";
}

std::unique_ptr<SdlWindow> OpenDesktopWindow(const WindowDef& def, const std::string& iconFile, std::string& error) {
    error = DisplayProblem();
    if (!error.empty()) return nullptr;
    // SDL's X11 driver reads the class from its environment only; a class set there already wins.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Plimble");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(def, error);
    if (window) SetIcon(window->Renderer(), iconFile);
    return window;
}

}  // namespace plimble
