#pragma once
// The desktop's game window: refused at once, naming --headless, when there is no display to
// open it on (SDL would otherwise try every video driver in turn, and one may run without
// showing anything); its class "plimble", which the launcher entry's StartupWMClass names;
// the game's icon on it. Closing it is a request the game answers (see AppQuit.h), so the
// last window's close is not turned into a quit.

#include <memory>
#include <string>

#include "sdl/SdlWindow.h"

namespace plimble {

inline constexpr const char* kWindowClass = "plimble";

// Nothing, with `error` set, when there is no display or the window cannot be opened.
[[nodiscard]] std::unique_ptr<SdlWindow> OpenDesktopWindow(const WindowDef& def, const std::string& iconFile, std::string& error);

// Empty when a window may be tried: a display is named, or SDL_VIDEODRIVER chooses a driver.
[[nodiscard]] std::string DisplayProblem();

}  // namespace plimble
