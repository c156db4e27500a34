/*
 * Saves a surface, or what a renderer has drawn, as a PNG file; both functions return an empty
 * string on success and otherwise the reason.
 */
#include "desktop/Screenshot.h"

#include <SDL_image.h>

#include "desktop/TextureCache.h"

namespace plimble {

std::string WritePng(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) != 0) return "cannot write " + path + ": " + IMG_GetError();
    return {};
}

std::string WriteRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return "cannot read the picture: " + std::string(SDL_GetError());
    // The surface has the same format as the read below asks for, so the pixels land in it as they
    // are, spaced by its pitch.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return "cannot read the picture: " + std::string(SDL_GetError());
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        return "cannot read the picture: " + std::string(SDL_GetError());
    return WritePng(surface.get(), path);
}

}  // namespace plimble
