#pragma once
// The browser's rasterising of the art's SVG (web/browser-art.js), for the picture decoder of
// the web build: a picture is asked for at a size in pixels, the browser loads and draws it
// asynchronously, and its pixels are taken once it is ready. Main thread only. On the desktop
// nothing is ever ready: its art is baked.

#include <SDL.h>

#include <string>

namespace plimble {

namespace browser_art {

enum class State { Loading, Ready, Failed };

// True in the web build, where the art comes from the browser.
[[nodiscard]] bool IsUsed();
// Starts loading the picture at `size` pixels, unless it is loading or ready already.
void Want(const std::string& name, SDL_Point size);
// Failed also for a picture not asked for, or taken since.
[[nodiscard]] State StateOf(const std::string& name);
// A ready picture's pixels, RGBA32 at the size asked for; the browser lets go of them.
[[nodiscard]] SDL_Surface* Take(const std::string& name);

}  // namespace browser_art

}  // namespace plimble
