#pragma once
// Decodes the baked PNGs of prepared pictures ahead of their drawing, for the texture cache:
// each is read and converted to ARGB8888 (the software renderer's own format, so drawing needs
// no conversion) and, when asked, scaled to the sizes it will be drawn at. Pictures are taken in
// the order asked, on kWorkers worker threads, so that a scene's small pictures need not wait
// behind its large one; one picture with copies to scale at a time, for memory.
//
// The workers start when Start is called (the cache does so at the end of the frame after the
// first). Where no thread can be had (a web build without threads) the pictures asked for are
// decoded on the calling thread instead, by DecodeWaiting, one at least per call and more
// within the time it is given. Decoded pictures wait in the decoder until the cache takes them.
//
// Where a front end draws the art from its SVG (RasteriseWith: the browser), nothing is baked:
// each picture is drawn at the art's size times the scale set, asynchronously, and awaited
// until it is done; DecodeWaiting collects what has been finished.

#include <SDL.h>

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
#include <utility>
#include <vector>

#include "sdl/ArtRasteriser.h"

namespace plimble {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// An ARGB8888 surface of that size; null when there is no memory for it.
[[nodiscard]] SurfacePtr NewArgbSurface(int width, int height);
// `pixels` in ARGB8888; null for null.
[[nodiscard]] SurfacePtr ToArgb(SDL_Surface* pixels);

class PictureDecoder {
public:
    // Decodes at once: a second keeps a scene's first frame from waiting behind its largest
    // picture; more would hold more decoded pictures in memory at scene changes.
    static constexpr size_t kWorkers = 2;

    // Called with a baked picture's sprite name just before it is decoded, on the thread
    // decoding it.
    using DecodeHook = std::function<void(const std::string& name)>;

    // A picture as the decoder leaves it: decoded, and scaled to the sizes asked.
    struct Decoded {
        SurfacePtr pixels;  // null: no baked picture
        std::vector<std::pair<SDL_Point, SurfacePtr>> sized;
    };

    // `bakedFolders` are searched in order for "<sprite name>.png".
    explicit PictureDecoder(std::vector<std::string> bakedFolders, DecodeHook onDecode = {});
    // Waits for the decodes under way; those still waiting their turn are dropped.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The baked PNG decoded now; null when there is none, or while it is awaited. Any thread
    // on the desktop, the main thread in the browser. `art` is the sprite's size in pixels.
    [[nodiscard]] SurfacePtr Decode(const std::string& name, SDL_Point art);
    [[nodiscard]] const std::vector<std::string>& Folders() const { return bakedFolders_; }
    // The rasteriser is still drawing the picture. Main thread.
    [[nodiscard]] bool IsAwaited(const std::string& name) const;
    // Pixels of the screen per pixel of the art, for pictures rasterised from now on.
    void SetArtScale(double scale) { artScale_ = scale; }
    // The art is drawn by `rasteriser` (which must outlive the decoder) instead of read baked.
    // Set before the first picture is asked for.
    void RasteriseWith(ArtRasteriser* rasteriser) { rasteriser_ = rasteriser; }

    // Asks for the picture decoded ahead and scaled to `sizes`.
    void Ask(const std::string& name, std::vector<SDL_Point> sizes, SDL_Point art);
    // Starts the workers; later calls do nothing.
    void Start();
    // Without workers: decodes pictures asked for, one at least and more within `budget`.
    void DecodeWaiting(std::chrono::milliseconds budget);
    // The picture asked for: taken from those decoded, waited for if under way, and decoded
    // here if it has not begun.
    [[nodiscard]] Decoded Take(const std::string& name);
    // The pictures decoded since the last call, in no particular order.
    [[nodiscard]] std::vector<std::pair<std::string, Decoded>> TakeDecoded();

private:
    struct Job {
        std::string name;
        std::vector<SDL_Point> sizes;
    };

    void Work();
    [[nodiscard]] Decoded Run(const Job& job) const;
    [[nodiscard]] SurfacePtr DecodeBaked(const std::string& name) const;
    // The rasterised pictures finished since the last call, into decoded_. Main thread.
    void CollectRasterised();
    [[nodiscard]] SDL_Point Rasterised(SDL_Point art) const;

    const std::vector<std::string> bakedFolders_;
    const DecodeHook onDecode_;
    bool hasNoThreads_ = false;  // no worker could be started: DecodeWaiting does their work
    double artScale_ = 1;
    ArtRasteriser* rasteriser_ = nullptr;  // null: the art is baked
    std::set<std::string> awaited_;   // prepared, with the rasteriser; main thread
    std::set<std::string> asked_;     // drawn unprepared, asked of the rasteriser; main thread

    // Shared with the workers.
    std::mutex mutex_;
    std::condition_variable workToDo_;  // a decode was asked for, or the decoder is closing
    std::condition_variable decodeDone_;
    std::deque<Job> queue_;  // asked for and not begun, oldest first
    std::map<std::string, Decoded> decoded_;
    bool closing_ = false;
    bool isLargeUnderWay_ = false;  // a picture with copies to scale is being decoded
    std::vector<std::thread> workers_;
};

}  // namespace plimble
