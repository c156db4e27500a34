/*
 * Saves a surface, or the renderer's current picture by way of a temporary surface, as a PNG, with
 * failures handed back as text.
 */
#include "sdl/Screenshot.h"

#include <SDL_image.h>

#include "sdl/TextureCache.h"

namespace plimble {

std::string WritePng(SDL_Surface* surface, const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + SDL_GetError();
    // The 0 keeps the stream open after saving, so the close below happens once, on success and
    // failure alike, and its result can be checked.
    const bool isSaved = IMG_SavePNG_RW(surface, file, 0) == 0;
    // Buffered bytes only reach the disk on closing, so a full disk shows here.
    if (SDL_RWclose(file) != 0 || !isSaved) return "cannot write " + path + ": " + IMG_GetError();
    return {};
}

std::string WriteRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return "cannot read the picture: " + std::string(SDL_GetError());
    // Same pixel format as the read below, so the rows land as the surface expects them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return "cannot read the picture: " + std::string(SDL_GetError());
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        return "cannot read the picture: " + std::string(SDL_GetError());
    return WritePng(surface.get(), path);
}

}  // namespace plimble
