/*
 * Turns PNG or JPEG bytes into a Texture: SDL_image decodes them from memory, SDL converts the
 * surface to RGBA32, and the rows are copied out without padding. A step that fails returns
 * through Failure, with no picture and a reason that begins with the name. The smart pointers
 * release SDL's objects on the early returns as well.
 */
#include "desktop/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace plimble {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RWopsDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsDeleter>;

DecodedImage Failure(const std::string& name, const std::string& why) {
    return {nullptr, name + " is not a picture: " + why};
}

}  // namespace

DecodedImage DecodeImage(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) return Failure(name, "the body is empty");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Failure(name, "the body is too large");
    // The stream reads the caller's bytes in place, so they must stay valid until decoding is
    // done. It takes its length as an int, hence the limit above.
    RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return Failure(name, SDL_GetError());

    SurfacePtr decoded;
    // Both format tests put the stream back where it was, so the next test or the loader starts at
    // the first byte.
    if (IMG_isPNG(rw.get())) {
        decoded.reset(IMG_LoadPNG_RW(rw.get()));
    } else if (IMG_isJPG(rw.get())) {
        decoded.reset(IMG_LoadJPG_RW(rw.get()));
    } else {
        return Failure(name, "neither PNG nor JPEG");
    }
    if (!decoded) return Failure(name, SDL_GetError());

    // RGBA32 is R, G, B, A in memory whatever the byte order, which is what Texture holds.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Failure(name, SDL_GetError());

    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = rgba->w;
    texture->height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    texture->rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    if (SDL_LockSurface(rgba.get()) != 0) return Failure(name, SDL_GetError());
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because a surface may pad its rows: at width 3 the texture takes 12 bytes
    // a row, whatever the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->rgba.data() + rowBytes * static_cast<size_t>(y),
                    pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    SDL_UnlockSurface(rgba.get());
    return {std::move(texture), {}};
}

}  // namespace plimble
