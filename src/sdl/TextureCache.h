#pragma once
// The renderer's textures for sprites: the PNG the build baked from each art file, found by
// sprite name in the baked folders; textures made from run-time pictures (downloads); and a
// placeholder, with one warning, for a sprite whose baked picture is missing. SVG is never
// read here: the build turns it into PNG.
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
// The cache is the renderer's picture preparer. A prepared baked picture is decoded (read and
// converted to the renderer's format) on one of kDecodeWorkers worker threads, taken in the order
// asked, so that a scene's small pictures need not wait behind its large one (and one large picture
// at a time, for memory). The workers start at the end of the frame after the first: the first
// frame decodes what it draws itself, as its Gets come, and on a machine with one core decoding
// ahead the pictures a scene shows only later held it up (some 30 ms of the home screen's 115 in a
// window). The end of each frame turns what has been decoded into textures (on the software
// renderer, kept pixels), a few milliseconds' worth a frame, and a picture is prepared once that is
// done. A Get of a picture whose decode has begun waits for it; one still waiting its turn is
// decoded by the Get itself. A prepared picture is not let go before it is drawn, while it belongs
// to the latest pictures prepared (a scene load prepares all of its own in one frame); from then on
// the usual rule holds. The renderer and its textures are touched on the main thread only.
//
// On the software renderer the workers also scale a large prepared picture to the sizes it
// takes on screen at scale 1 under the scenes' usual camera (kCameraHalfHeight world units
// above and below the middle); drawn at another size, it is scaled at its first drawing.

#include <SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/PicturePreparer.h"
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

class TextureCache final : public PicturePreparer {
public:
    static constexpr long long kKeepFrames = 600;      // frames a picture stays undrawn (10 s)
    // Frames a picture that the latest scene did not prepare stays undrawn: its scene was left,
    // and would otherwise stay in memory beside the next ones for the usual time.
    static constexpr long long kKeepLeftFrames = 60;
    static constexpr long long kKeepSizedFrames = 30;  // frames a scaled copy stays undrawn
    static constexpr size_t kKeepLatestSized = 2;      // a moving picture's width rounds two ways
    // Main-thread time a frame's end spends turning decoded pictures into textures; at least
    // one is made each frame however long it takes.
    static constexpr std::chrono::milliseconds kMakeBudget{4};
    static constexpr double kCameraHalfHeight = 5;
    // Pixels of a picture large enough for its scaled copies to be made ahead.
    static constexpr long long kScaleAheadPixels = 1LL << 20;
    // Decodes at once: a second keeps a scene's first frame from waiting behind its largest
    // picture; more would hold more decoded pictures in memory at scene changes.
    static constexpr size_t kDecodeWorkers = 2;

    // Called with a baked picture's sprite name just before it is decoded, on the thread
    // decoding it.
    using DecodeHook = std::function<void(const std::string& name)>;

    // `bakedFolders` are searched in order for "<sprite name>.png". The textures belong to
    // `renderer`, which must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, DecodeHook onDecode = {});
    // Waits for the decode under way, if any; decodes still waiting their turn are dropped.
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's picture, flipped left to right when `isMirrored`. With a `size` in pixels,
    // the software renderer gets a copy made at that size.
    [[nodiscard]] SpritePicture Get(const Sprite& sprite, bool isMirrored = false, SDL_Point size = {0, 0});
    // A white disc with a soft edge: particles without a sprite.
    [[nodiscard]] SDL_Texture* Dot();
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
        long long lastUsed = 0;
        bool isHeld = false;  // as a Face's
    };
    // A picture as drawn or mirrored.
    struct Face {
        bool isMade = false;   // tried; a picture that cannot be had stays tried
        SDL_Point whole{0, 0};  // the picture's own size; 0 when there is none
        TexturePtr texture;    // null: no picture, or not drawn at its own size yet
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
    };

    // Makes a face of a baked picture: from the worker's decode, a copy of the other face's
    // pixels, or a decode here.
    void MakeBaked(Picture& picture, const std::string& name, size_t face);
    // The baked PNG in the renderer's format; null when there is none. Any thread.
    [[nodiscard]] SurfacePtr Decode(const std::string& name) const;
    void WarnMissing(const std::string& name) const;
    // `pixels` are ARGB8888; mirrored in place when `isMirrored`.
    void Make(Face& face, SurfacePtr pixels, bool isMirrored);
    static void Mirror(SDL_Surface* pixels);
    // A prepared picture as the worker leaves it: decoded, and scaled to the sizes asked.
    struct Decoded {
        SurfacePtr pixels;  // null: no baked picture
        std::vector<std::pair<SDL_Point, SurfacePtr>> sized;
        bool isFaceMade = false;  // main thread: `pixels` are a texture already
        bool isScaledAhead = false;  // main thread: the face keeps `pixels` only until `sized` are made
    };
    struct Job {
        std::string name;
        std::vector<SDL_Point> sizes;
    };
    // The sizes a picture of `sprite` takes on screen at scale 1, by kCameraHalfHeight.
    [[nodiscard]] std::vector<SDL_Point> SizesAhead(const Sprite& sprite) const;
    // Main thread: the workers' decode of a prepared picture, waiting for it if need be.
    Decoded TakeDecoded(const std::string& name);
    // Main thread: textures of what the worker has decoded, one at a time within kMakeBudget.
    void MakeDecoded();
    void StartWorkers();
    void Work();
    SpritePicture SizedCopy(Face& face, const SDL_Rect& source, SDL_Point size);
    // The face's texture at the picture's own size, made from its pixels if need be.
    SDL_Texture* FullTexture(Face& face);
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
    const DecodeHook onDecode_;
    long long preparedFrame_ = -1;      // when the latest pictures were prepared
    std::set<std::string> preparing_;   // handed to the worker, their textures not made yet
    std::deque<std::pair<std::string, Decoded>> arrived_;  // from decoded_, textures being made

    // Shared with the worker, under mutex_. A name in preparing_ whose picture has no texture is
    // queued, being decoded, in decoded_ or in arrived_.
    mutable std::mutex mutex_;
    std::condition_variable workToDo_;   // a decode was queued, or the cache is closing
    std::condition_variable decodeDone_;
    std::deque<Job> queue_;              // prepared pictures not begun, oldest first
    std::map<std::string, Decoded> decoded_;
    bool closing_ = false;
    bool isLargeUnderWay_ = false;  // a picture with copies scaled ahead is being decoded
    std::vector<std::thread> workers_;  // started once the first frame is shown
};

}  // namespace plimble
