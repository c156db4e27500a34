#pragma once
// The renderer's textures for sprites: the PNG the build baked from each art file, found by
// sprite name in the baked folders; textures made from run-time pictures (downloads); and a
// placeholder, with one warning, for a sprite whose baked picture is missing. SVG is never
// read here: the build turns it into PNG, or a front end draws it (RasteriseWith; a picture
// still being drawn is left out of the frame until it is done).
//
// SDL's software renderer blends a picture drawn at its own size several times faster than one it
// scales, and flips and turns slowly. So a mirrored picture is made once, flipped, and on the
// software renderer a picture asked for at another size is scaled once, smoothly, and kept while
// that size is drawn (there a picture's pixels are kept to scale from, and its texture at its own
// size is made only when it is drawn at that size); the kKeepLatestSized sizes drawn last are kept
// as long as the picture, so one hidden for a moment comes back without a new copy. What is not
// drawn for a while is let go and made again when it is needed, so the pictures of scenes left
// behind do not pile up; once a scene load has prepared its pictures, those it did not prepare go
// after a second undrawn, so that at most two scenes' pictures are in memory at once.
//
// The cache is the renderer's picture preparer. A prepared baked picture is decoded ahead by its
// PictureDecoder, whose workers start at the end of the frame after the first: the first frame
// decodes what it draws itself, as its Gets come, and on a machine with one core decoding ahead
// the pictures a scene shows only later held it up (some 30 ms of the home screen's 115 in a
// window). The end of each frame turns what has been decoded into textures (on the software
// renderer, kept pixels), a few milliseconds' worth a frame, and a picture is prepared once that
// is done. A Get of a picture whose decode has begun waits for it; one still waiting its turn is
// decoded by the Get itself. A prepared picture is not let go before it is drawn, while it belongs
// to the latest pictures prepared (a scene load prepares all of its own in one frame); from then on
// the usual rule holds. The renderer and its textures are touched on the main thread only.
//
// On the software renderer the decoder also scales a large prepared picture to the sizes it
// takes on screen at scale 1 under the scenes' usual camera (kCameraHalfHeight world units
// above and below the middle); drawn at another size, it is scaled at its first drawing.

#include <SDL.h>

#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/PicturePreparer.h"
#include "platform/render/Sprite.h"
#include "sdl/PictureDecoder.h"
#include "sdl/PictureRows.h"

namespace plimble {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// A texture and the part of it that shows the sprite, in texture pixels (rows from the top).
struct SpritePicture {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    PictureRows rows;  // the texture's
    // Software renderer into a window without alpha: the texture's opaque rows alone, in the
    // window's format, which SDL copies whole rows at a time (from another format it converts
    // each pixel). Row 0 is the texture's rows.opaqueTop. Null otherwise.
    SDL_Texture* opaqueRows = nullptr;
};

class TextureCache final : public PicturePreparer {
public:
    static constexpr long long kKeepFrames = 600;      // frames a picture stays undrawn (10 s)
    // Frames a picture that the latest scene did not prepare stays undrawn: its scene was left,
    // and would otherwise stay in memory beside the next ones for the usual time.
    static constexpr long long kKeepLeftFrames = 60;
    static constexpr long long kKeepSizedFrames = 30;  // frames a scaled copy stays undrawn
    static constexpr size_t kKeepLatestSized = 2;      // a moving picture's width rounds two ways
    // Main-thread time a frame's end spends turning decoded pictures into textures (and,
    // without decode workers, decoding them); at least one is made each frame however long it
    // takes.
    static constexpr std::chrono::milliseconds kMakeBudget{4};
    static constexpr double kCameraHalfHeight = 5;
    // Pixels of a picture large enough for its scaled copies to be made ahead.
    static constexpr long long kScaleAheadPixels = 1LL << 20;

    using DecodeHook = PictureDecoder::DecodeHook;

    // `bakedFolders` are searched in order for "<sprite name>.png". The textures belong to
    // `renderer`, which must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, DecodeHook onDecode = {});
    // Waits for the decodes under way; decodes still waiting their turn are dropped.
    ~TextureCache() override = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's picture, flipped left to right when `isMirrored`. With a `size` in pixels,
    // the software renderer gets a copy made at that size.
    [[nodiscard]] SpritePicture Get(const Sprite& sprite, bool isMirrored = false, SDL_Point size = {0, 0});
    // A white disc with a soft edge: particles without a sprite.
    [[nodiscard]] SDL_Texture* Dot();
    // The art is drawn by `rasteriser` (which must outlive the cache) instead of read baked.
    // Set before the first picture is asked for.
    void RasteriseWith(ArtRasteriser* rasteriser) { decoder_.RasteriseWith(rasteriser); }
    // Whether the frame last ended left out a picture the rasteriser was still drawing.
    [[nodiscard]] bool LeftOutArt() const { return lastFrameLeftOut_; }
    // Ends a frame: makes textures of decoded pictures, lets go of what has not been drawn
    // for a while.
    void EndFrame();

    // Run-time pictures are decoded already: they are always prepared.
    void Prepare(const Sprite& sprite) override;
    [[nodiscard]] bool IsPrepared(const Sprite& sprite) const override;

private:
    using SizedKey = std::array<int, 6>;  // the part drawn (x, y, w, h) and the size (w, h)
    struct Sized {
        TexturePtr texture;
        PictureRows rows;
        TexturePtr opaqueRows;
        long long lastUsed = 0;
        bool isHeld = false;  // as a Face's
    };
    // A picture as drawn or mirrored.
    struct Face {
        bool isMade = false;   // tried; a picture that cannot be had stays tried
        SDL_Point whole{0, 0};  // the picture's own size; 0 when there is none
        TexturePtr texture;    // null: no picture, or not drawn at its own size yet
        PictureRows rows;      // the texture's
        TexturePtr opaqueRows;
        // Software renderer: the picture, to scale copies from. A large baked picture's are let
        // go once the copies scaled ahead are made, and decoded again for another size.
        SurfacePtr pixels;
        std::map<SizedKey, Sized> sized;
        long long lastUsed = 0;
        bool isHeld = false;   // prepared, not drawn since, and among the latest prepared
    };
    struct Picture {
        std::array<Face, 2> faces;                 // as drawn, mirrored
        std::weak_ptr<const Texture> downloaded;  // run-time pictures: the source
        bool isOfLatestScene = false;              // prepared with the latest scene's pictures
        SDL_Point art{0, 0};                        // the sprite's size in pixels
    };

    // Makes a face of a baked picture: from the decoder's work ahead, a copy of the other
    // face's pixels, or a decode here.
    void MakeBaked(Picture& picture, const std::string& name, size_t face);
    void WarnMissing(const std::string& name) const;
    // `pixels` are ARGB8888; mirrored in place when `isMirrored`.
    void Make(Face& face, SurfacePtr pixels, bool isMirrored);
    static void Mirror(SDL_Surface* pixels);
    // A prepared picture decoded, its textures being made.
    struct Arrived {
        std::string name;
        PictureDecoder::Decoded decoded;
        bool isFaceMade = false;     // `decoded.pixels` are a texture already
        bool isScaledAhead = false;  // the face keeps its pixels only until `decoded.sized` are made
    };
    // The sizes a picture of `sprite` takes on screen at scale 1, by kCameraHalfHeight.
    [[nodiscard]] std::vector<SDL_Point> SizesAhead(const Sprite& sprite) const;
    // The decoder's work on a prepared picture, waiting for it if need be.
    PictureDecoder::Decoded TakeDecoded(const std::string& name);
    // Textures of what the decoder has decoded, one at a time within kMakeBudget.
    void MakeDecoded();
    SpritePicture SizedCopy(Face& face, const SDL_Rect& source, SDL_Point size);
    // The face's texture at the picture's own size, made from its pixels if need be.
    SDL_Texture* FullTexture(Face& face);
    SpritePicture PlaceholderPicture();
    // `rows` are set to the surface's, and `opaqueRows`, where given, to its opaque rows in the
    // target's format (SpritePicture::opaqueRows).
    TexturePtr ToTexture(SDL_Surface* surface, PictureRows& rows, TexturePtr* opaqueRows = nullptr);
    Sized SizedOf(SDL_Surface* surface, bool isHeld);

    SDL_Renderer* renderer_;
    bool isSoftware_ = false;
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;  // the window's, when it has no alpha
    std::map<std::string, Picture> baked_;  // by sprite name
    std::map<const Texture*, Picture> downloaded_;
    TexturePtr placeholder_;
    TexturePtr dot_;
    long long frame_ = 0;
    bool leftOut_ = false;           // this frame left out a picture still being drawn
    bool lastFrameLeftOut_ = false;
    long long preparedFrame_ = -1;     // when the latest pictures were prepared
    // Handed to the decoder, their textures not made yet: each is with the decoder or in arrived_.
    std::set<std::string> preparing_;
    std::deque<Arrived> arrived_;
    // Last: its workers, which call the decode hook, stop before anything else goes.
    PictureDecoder decoder_;
};

}  // namespace plimble
