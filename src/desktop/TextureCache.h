#pragma once
// The renderer's textures for sprites: the PNG the build baked from each art file, found by
// sprite name in the baked folders; textures made from run-time pictures (downloads); and a
// placeholder, with one warning, for a sprite whose baked picture is missing. SVG is never
// read here: the build turns it into PNG.
//
// SDL's software renderer blends a picture drawn at its own size several times faster than
// one it scales, and flips and turns slowly. So a mirrored picture is made once, flipped, and
// on the software renderer a picture asked for at another size is scaled once, smoothly, and
// kept while that size is drawn. What is not drawn for a while is let go and made again when
// it is needed, so the pictures of scenes left behind do not pile up.

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace plimble {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// A texture and the part of it that shows the sprite, in texture pixels (rows from the top).
struct SpritePicture {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
};

class TextureCache {
public:
    static constexpr long long kKeepFrames = 600;      // frames a picture stays undrawn (10 s)
    static constexpr long long kKeepSizedFrames = 30;  // frames a scaled copy stays undrawn

    // `bakedFolders` are searched in order for "<sprite name>.png". The textures belong to
    // `renderer`, which must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::vector<std::string> bakedFolders);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's picture, flipped left to right when `isMirrored`. With a `size` in pixels,
    // the software renderer gets a copy made at that size.
    [[nodiscard]] SpritePicture Get(const Sprite& sprite, bool isMirrored = false, SDL_Point size = {0, 0});
    // A white disc with a soft edge: particles without a sprite.
    [[nodiscard]] SDL_Texture* Dot();
    // Ends a frame: lets go of what has not been drawn for a while.
    void EndFrame();

private:
    using SizedKey = std::array<int, 6>;  // the part drawn (x, y, w, h) and the size (w, h)
    struct Sized {
        TexturePtr texture;
        long long lastUsed = 0;
    };
    // A picture as drawn or mirrored.
    struct Face {
        bool isMade = false;   // tried; a picture that cannot be had stays tried
        TexturePtr texture;    // null: no picture
        SurfacePtr pixels;     // software renderer: the picture, to scale copies from
        std::map<SizedKey, Sized> sized;
        long long lastUsed = 0;
    };
    struct Picture {
        std::array<Face, 2> faces;                 // as drawn, mirrored
        std::weak_ptr<const Texture> downloaded;  // run-time pictures: the source
    };

    // Decodes the baked PNG; null (with one warning per sprite) when there is none.
    SurfacePtr LoadBaked(const std::string& name, bool isFirstTry);
    void Make(Face& face, SurfacePtr pixels, bool isMirrored);
    SpritePicture SizedCopy(Face& face, const SDL_Rect& source, SDL_Point size);
    SpritePicture PlaceholderPicture();
    TexturePtr ToTexture(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::vector<std::string> bakedFolders_;
    bool isSoftware_ = false;
    std::map<std::string, Picture> baked_;  // by sprite name
    std::map<const Texture*, Picture> downloaded_;
    TexturePtr placeholder_;
    TexturePtr dot_;
    long long frame_ = 0;
};

}  // namespace plimble
