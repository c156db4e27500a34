/*
 * Turns named pictures into ARGB surfaces, either at once through Decode or ahead of need through
 * Ask and then Take or TakeDecoded. Without a rasteriser, Ask queues jobs that the worker threads
 * from Start run, with mutex_ guarding the queue and the results; if no thread can be started,
 * DecodeWaiting runs them on the caller's thread. With a rasteriser no workers exist, and finished
 * pictures are collected by polling it in DecodeWaiting and Take.
 */
#include "sdl/PictureDecoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "sdl/ImageDecoder.h"

namespace plimble {

namespace {

// SDL converts the decoder's byte orders pixel by pixel through its general blitter, some
// 10 ms for a 2240x1000 background; this plain loop does the usual two several times faster.
SurfacePtr FromBytes(SDL_Surface* pixels, int bytesPerPixel) {
    SurfacePtr converted = NewArgbSurface(pixels->w, pixels->h);
    if (!converted) return nullptr;
    for (int y = 0; y < pixels->h; ++y) {
        // Rows are found by pitch, since a surface may pad them beyond width times bytes per
        // pixel.
        const auto* from = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < pixels->w; ++x, from += bytesPerPixel) {
            const Uint32 alpha = bytesPerPixel == 4 ? from[3] : 0xFF;
            // The bytes 10 20 30 80 (hex, in R, G, B, A order) become 0x80102030; a three-byte
            // pixel gets alpha FF.
            to[x] = alpha << 24 | Uint32{from[0]} << 16 | Uint32{from[1]} << 8 | from[2];
        }
    }
    return converted;
}

}  // namespace

SurfacePtr NewArgbSurface(int width, int height) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

SurfacePtr ToArgb(SDL_Surface* pixels) {
    // Passing null through lets callers hand over a failed decode unchecked. The source surface
    // stays the caller's to free.
    if (!pixels) return nullptr;
    if (pixels->format->format == SDL_PIXELFORMAT_RGB24) return FromBytes(pixels, 3);
    if (pixels->format->format == SDL_PIXELFORMAT_RGBA32) return FromBytes(pixels, 4);
    return SurfacePtr(SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0));
}

PictureDecoder::PictureDecoder(std::vector<std::string> bakedFolders, DecodeHook onDecode)
    : bakedFolders_(std::move(bakedFolders)), onDecode_(std::move(onDecode)) {}

PictureDecoder::~PictureDecoder() {
    if (workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker that has just tested its wait condition cannot fall
        // asleep and miss the notice. A worker in the middle of a job finishes it before it sees
        // the flag.
        closing_ = true;
    }
    workToDo_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

SurfacePtr PictureDecoder::DecodeBaked(const std::string& name) const {
    for (const std::string& folder : bakedFolders_) {
        const std::string path = folder + "/" + name + ".png";
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) continue;
        // Run comes here from the worker threads, so the hook must bear being called on them.
        if (onDecode_) onDecode_(name);
        // The 1 makes SDL_image close the file, whether or not the decode succeeds. A file that
        // opens but does not decode ends the search with null.
        SurfacePtr decoded(IMG_Load_RW(file, 1));
        return ToArgb(decoded.get());
    }
    return nullptr;
}

// With a rasteriser this never waits: the first call places the request and returns null, and the
// caller asks again until the picture is ready.
SurfacePtr PictureDecoder::Decode(const std::string& name, SDL_Point art) {
    if (!rasteriser_) return DecodeBaked(name);
    switch (rasteriser_->StateOf(name)) {
    case ArtRasteriser::State::Ready: {
        asked_.erase(name);
        if (onDecode_) onDecode_(name);
        SurfacePtr rasterised(rasteriser_->Take(name));
        return ToArgb(rasterised.get());
    }
    case ArtRasteriser::State::Loading:
        return nullptr;
    // This state also covers a name not yet requested, and asked_ tells the two apart. The first
    // call records the name; a call after a failure removes it and returns null, so the one after
    // that requests it anew.
    case ArtRasteriser::State::Failed:
        // Asked for and failed: missing. Otherwise it is asked for now.
        if (asked_.erase(name) != 0 || art.x <= 0 || art.y <= 0) return nullptr;
        asked_.insert(name);
        rasteriser_->Want(name, Rasterised(art));
        return nullptr;
    }
    return nullptr;
}

bool PictureDecoder::IsAwaited(const std::string& name) const {
    return rasteriser_ && (awaited_.contains(name) || rasteriser_->StateOf(name) == ArtRasteriser::State::Loading);
}

SDL_Point PictureDecoder::Rasterised(SDL_Point art) const {
    // No side past what a texture surely takes.
    const double scale = std::min(artScale_, static_cast<double>(kMaxPictureSide) / std::max(art.x, art.y));
    // For art of 2048 x 1000 and an artScale_ of 3, the limit of 4096 lowers the scale to 2,
    // giving 4096 x 2000. Callers must have ruled out sides of zero or less, as the longer side is
    // a divisor.
    return {std::max(1, static_cast<int>(std::ceil(art.x * scale))), std::max(1, static_cast<int>(std::ceil(art.y * scale)))};
}

void PictureDecoder::CollectRasterised() {
    for (auto it = awaited_.begin(); it != awaited_.end();) {
        const ArtRasteriser::State state = rasteriser_->StateOf(*it);
        if (state == ArtRasteriser::State::Loading) {
            ++it;
            continue;
        }
        Decoded decoded;
        if (state == ArtRasteriser::State::Ready) {
            if (onDecode_) onDecode_(*it);
            SurfacePtr rasterised(rasteriser_->Take(*it));
            decoded.pixels = ToArgb(rasterised.get());
        }
        // A failed picture is stored as well, with null pixels, so that whoever takes it learns
        // that the wait is over.
        decoded_[*it] = std::move(decoded);
        it = awaited_.erase(it);
    }
}

void PictureDecoder::Ask(const std::string& name, std::vector<SDL_Point> sizes, SDL_Point art) {
    if (rasteriser_) {
        if (art.x <= 0 || art.y <= 0) {
            // Without a size there is nothing to rasterise, so an empty result is stored at once
            // and the name does not stay awaited.
            decoded_[name] = {};
            return;
        }
        awaited_.insert(name);
        asked_.erase(name);
        rasteriser_->Want(name, Rasterised(art));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({name, std::move(sizes)});
    }
    workToDo_.notify_one();
}

void PictureDecoder::Start() {
    while (!rasteriser_ && !hasNoThreads_ && workers_.size() < kWorkers) {
        try {
            workers_.emplace_back([this] {
                Work();
                SDL_TLSCleanup();  // SDL frees its per-thread data (the error message) only on its own threads
            });
        } catch (const std::system_error&) {
            // If at least one worker started, the work goes on with fewer; only when none did does
            // DecodeWaiting take over the queue.
            hasNoThreads_ = workers_.empty();
            return;
        }
    }
}

void PictureDecoder::DecodeWaiting(std::chrono::milliseconds budget) {
    if (rasteriser_) CollectRasterised();
    // Past this point no worker exists, which is why the queue and results are used without the
    // lock.
    if (!hasNoThreads_) return;
    const auto start = std::chrono::steady_clock::now();
    while (!queue_.empty()) {
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        decoded_[job.name] = Run(job);
        // The budget is checked after a decode, so each call gets at least one job done and may
        // overrun by that job's length.
        if (std::chrono::steady_clock::now() - start >= budget) return;
    }
}

PictureDecoder::Decoded PictureDecoder::Take(const std::string& name) {
    if (rasteriser_) {
        CollectRasterised();
        auto done = decoded_.find(name);
        // A picture still being rasterised also gives an empty result here, as this branch does
        // not wait.
        return done == decoded_.end() ? Decoded{} : std::move(decoded_.extract(done).mapped());
    }
    std::unique_lock lock(mutex_);
    if (auto done = decoded_.find(name); done != decoded_.end()) return std::move(decoded_.extract(done).mapped());
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; });
    if (queued != queue_.end()) {
        // Taking the job off the queue before unlocking keeps a worker from decoding it too. It is
        // then decoded here at full size only, without the scaled copies.
        queue_.erase(queued);
        lock.unlock();
        Decoded decoded;
        decoded.pixels = DecodeBaked(name);
        return decoded;
    }
    // Neither decoded nor queued means that a worker has the job now, so the name must have been
    // asked for and not yet taken; otherwise nothing would end this wait.
    decodeDone_.wait(lock, [&] { return decoded_.contains(name); });
    return std::move(decoded_.extract(name).mapped());
}

std::vector<std::pair<std::string, PictureDecoder::Decoded>> PictureDecoder::TakeDecoded() {
    std::vector<std::pair<std::string, Decoded>> taken;
    std::lock_guard lock(mutex_);
    for (auto& [name, decoded] : decoded_) taken.emplace_back(name, std::move(decoded));
    decoded_.clear();
    return taken;
}

PictureDecoder::Decoded PictureDecoder::Run(const Job& job) const {
    Decoded decoded;
    decoded.pixels = DecodeBaked(job.name);
    for (const SDL_Point& size : job.sizes) {
        SurfacePtr scaled = decoded.pixels ? NewArgbSurface(size.x, size.y) : nullptr;
        // A size whose copy cannot be made is left out of sized, and the full picture is kept.
        if (scaled && SDL_SoftStretchLinear(decoded.pixels.get(), nullptr, scaled.get(), nullptr) == 0)
            decoded.sized.emplace_back(size, std::move(scaled));
    }
    return decoded;
}

void PictureDecoder::Work() {
    std::unique_lock lock(mutex_);
    // One large picture at a time: its decode, conversion and copies take some 20 MB at once,
    // and a scene's few large ones decoded side by side made the memory's peak at scene
    // changes. The other worker goes on with the small ones meanwhile.
    auto next = [this] {
        // A job counts as large when it asks for scaled copies. While one is under way the search
        // passes over the others and picks the first small job.
        return std::find_if(queue_.begin(), queue_.end(), [this](const Job& job) { return job.sizes.empty() || !isLargeUnderWay_; });
    };
    while (true) {
        workToDo_.wait(lock, [&] { return closing_ || next() != queue_.end(); });
        if (closing_) return;
        // The lock has been held since the wait's test succeeded, so the search finds a job again.
        const auto taken = next();
        const Job job = std::move(*taken);
        queue_.erase(taken);
        const bool isLarge = !job.sizes.empty();
        if (isLarge) isLargeUnderWay_ = true;
        // Decoding runs unlocked so that Ask, Take and the other worker can go on meanwhile.
        lock.unlock();
        Decoded decoded = Run(job);
        lock.lock();
        decoded_[job.name] = std::move(decoded);
        // Waiters in Take each look for their own name, so all are woken to check.
        decodeDone_.notify_all();
        if (isLarge) {
            isLargeUnderWay_ = false;
            // A worker may be asleep with only large jobs queued, which have just become eligible.
            workToDo_.notify_all();
        }
    }
}

}  // namespace plimble
