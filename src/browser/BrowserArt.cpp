/*
 * Hands art requests to the page's JavaScript and brings the drawn pixels back in an SDL surface.
 * Callers ask for a picture by name and size, poll its state, and take the pixels once it is
 * ready. What happens between those calls is kept on the page; the class has no fields of its own.
 */
#include "browser/BrowserArt.h"

#include <emscripten.h>

namespace plimble {

namespace {

EM_JS(void, plimble_art_want, (const char* name, int width, int height),
      { Module['plimbleArt'].want(UTF8ToString(name), width, height); });
EM_JS(int, plimble_art_state, (const char* name), { return Module['plimbleArt'].state(UTF8ToString(name)); });
EM_JS(int, plimble_art_width, (const char* name), { return Module['plimbleArt'].pictures.get(UTF8ToString(name)).width; });
EM_JS(int, plimble_art_height, (const char* name), { return Module['plimbleArt'].pictures.get(UTF8ToString(name)).height; });
EM_JS(void, plimble_art_take, (const char* name, void* to), { Module['plimbleArt'].take(UTF8ToString(name), to); });
EM_JS(void, plimble_art_forget, (const char* name), { Module['plimbleArt'].forget(UTF8ToString(name)); });

}  // namespace

void BrowserArt::Want(const std::string& name, SDL_Point size) { plimble_art_want(name.c_str(), size.x, size.y); }

ArtRasteriser::State BrowserArt::StateOf(const std::string& name) const {
    const int state = plimble_art_state(name.c_str());
    return state > 0 ? State::Ready : state == 0 ? State::Loading : State::Failed;
}

SDL_Surface* BrowserArt::Take(const std::string& name) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, plimble_art_width(name.c_str()), plimble_art_height(name.c_str()),
                                                         32, SDL_PIXELFORMAT_RGBA32);
    // The page gets only a pointer, no row length, so the rows must lie without padding: 100
    // pixels across need a pitch of exactly 400 bytes. Otherwise the page is told to forget the
    // picture and the caller gets null.
    if (!pixels || pixels->pitch != pixels->w * 4) {
        SDL_FreeSurface(pixels);
        plimble_art_forget(name.c_str());
        return nullptr;
    }
    plimble_art_take(name.c_str(), pixels->pixels);
    return pixels;
}

}  // namespace plimble
