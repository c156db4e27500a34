#include "sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "sdl/ImageDecoder.h"
#include "platform/core/Log.h"

namespace plimble {

namespace {

constexpr int kPlaceholderCells = 4;  // checker cells along each side
constexpr int kPlaceholderCell = 8;   // pixels a cell
constexpr int kDotPixels = 32;        // across; drawn scaled to each particle's size
constexpr int kMaxSizedSide = 4096;   // pixels; larger copies are left to the renderer to scale

// ARGB8888 is the software renderer's own format, so drawing needs no conversion.
SurfacePtr NewSurface(int width, int height) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

void PutPixel(SDL_Surface* surface, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(surface->format, r, g, b, a);
}

// Four bytes a pixel for every pixel: a picture decoded wrongly must not be read past its end.
bool IsWellFormed(const Texture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.rgba.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
}

// SDL converts the decoder's byte orders pixel by pixel through its general blitter, some
// 10 ms for a 2240x1000 background; this plain loop does the usual two several times faster.
SurfacePtr FromBytes(SDL_Surface* pixels, int bytesPerPixel) {
    SurfacePtr converted = NewSurface(pixels->w, pixels->h);
    if (!converted) return nullptr;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* from = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < pixels->w; ++x, from += bytesPerPixel) {
            const Uint32 alpha = bytesPerPixel == 4 ? from[3] : 0xFF;
            to[x] = alpha << 24 | Uint32{from[0]} << 16 | Uint32{from[1]} << 8 | from[2];
        }
    }
    return converted;
}

SurfacePtr Converted(SDL_Surface* pixels) {
    if (!pixels) return nullptr;
    if (pixels->format->format == SDL_PIXELFORMAT_RGB24) return FromBytes(pixels, 3);
    if (pixels->format->format == SDL_PIXELFORMAT_RGBA32) return FromBytes(pixels, 4);
    return SurfacePtr(SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0));
}

SurfacePtr SurfaceOf(const Texture& picture) {
    // SDL only reads the pixels while converting them, so the const bytes stay untouched.
    SurfacePtr wrapped(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                          picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    return Converted(wrapped.get());
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, DecodeHook onDecode)
    : renderer_(renderer), bakedFolders_(std::move(bakedFolders)), onDecode_(std::move(onDecode)) {
    SDL_RendererInfo info{};
    isSoftware_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Before this cache's worker or the web client's decodes a picture.
    PrepareImageDecoding();
}

TextureCache::~TextureCache() {
    if (workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    workToDo_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

SpritePicture TextureCache::Get(const Sprite& sprite, bool isMirrored, SDL_Point size) {
    const size_t f = isMirrored ? 1 : 0;
    Picture* picture = nullptr;
    if (sprite.texture) {
        const std::shared_ptr<const Texture>& source = sprite.texture;
        auto it = downloaded_.find(source.get());
        if (it == downloaded_.end() || it->second.downloaded.lock() != source) {
            if (!IsWellFormed(*source))
                LogWarning("picture \"" + source->name + "\" is malformed (" + std::to_string(source->width) + " x " +
                           std::to_string(source->height) + " with " + std::to_string(source->rgba.size()) +
                           " bytes); it is drawn as a placeholder");
            it = downloaded_.insert_or_assign(source.get(), Picture{{}, source}).first;
        }
        picture = &it->second;
        if (!picture->faces[f].isMade) Make(picture->faces[f], IsWellFormed(*source) ? SurfaceOf(*source) : nullptr, isMirrored);
    } else {
        picture = &baked_[sprite.name];
        if (!picture->faces[f].isMade) MakeBaked(*picture, sprite.name, f);
    }
    Face& face = picture->faces[f];
    face.isHeld = false;
    if (face.whole.x <= 0) return PlaceholderPicture();
    face.lastUsed = frame_;

    const SDL_Rect whole{0, 0, face.whole.x, face.whole.y};
    SDL_Rect source = whole;
    const Rect& part = sprite.textureRect;
    if (sprite.texture && part.width > 0 && part.height > 0) {
        // The sprite's part is given from the picture's bottom left; SDL counts rows from the top.
        const int x = static_cast<int>(std::lround(part.x)), w = static_cast<int>(std::lround(part.width));
        const SDL_Rect wanted{isMirrored ? whole.w - x - w : x, static_cast<int>(std::lround(whole.h - part.y - part.height)), w,
                              static_cast<int>(std::lround(part.height))};
        if (!SDL_IntersectRect(&wanted, &whole, &source)) source = whole;
    }
    const bool isScaled = isSoftware_ && size.x > 0 && size.y > 0 && size.x <= kMaxSizedSide && size.y <= kMaxSizedSide &&
                          (size.x != source.w || size.y != source.h);
    const bool isMade = isScaled ? face.sized.contains({source.x, source.y, source.w, source.h, size.x, size.y}) : face.texture != nullptr;
    if (!isMade && !face.pixels && !sprite.texture) {
        // A large picture drawn at a size not made ahead: its pixels are needed again.
        face.pixels = Decode(sprite.name);
        if (face.pixels && isMirrored) Mirror(face.pixels.get());
    }
    if (isScaled && (isMade || face.pixels)) return SizedCopy(face, source, size);
    return {FullTexture(face), source};
}

SDL_Texture* TextureCache::FullTexture(Face& face) {
    if (!face.texture && face.pixels) face.texture = ToTexture(face.pixels.get());
    return face.texture.get();
}

void TextureCache::MakeBaked(Picture& picture, const std::string& name, size_t face) {
    // A prepared picture whose face as drawn is made already only waits for its copies.
    if (!picture.faces[0].isMade && preparing_.erase(name) != 0) {
        Face& drawn = picture.faces[0];
        Decoded decoded = TakeDecoded(name);
        if (!decoded.pixels && !picture.faces[1].isMade) WarnMissing(name);
        const SDL_Point whole = decoded.pixels ? SDL_Point{decoded.pixels->w, decoded.pixels->h} : SDL_Point{0, 0};
        Make(drawn, std::move(decoded.pixels), false);
        // The copies scaled ahead are the ones about to be drawn.
        if (drawn.pixels)
            for (auto& [size, pixels] : decoded.sized)
                drawn.sized.try_emplace({0, 0, whole.x, whole.y, size.x, size.y}, Sized{ToTexture(pixels.get()), frame_, false});
        if (face == 0) return;
    }
    // Flipping the other face's copy is the same picture without decoding it again.
    const Face& other = picture.faces[1 - face];
    if (other.pixels) {
        Make(picture.faces[face], SurfacePtr(SDL_DuplicateSurface(other.pixels.get())), true);
        return;
    }
    SurfacePtr pixels = Decode(name);
    // Once per sprite: the other face of a missing picture is missing too.
    if (!pixels && !other.isMade) WarnMissing(name);
    Make(picture.faces[face], std::move(pixels), face == 1);
}

SurfacePtr TextureCache::Decode(const std::string& name) const {
    for (const std::string& folder : bakedFolders_) {
        const std::string path = folder + "/" + name + ".png";
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) continue;
        if (onDecode_) onDecode_(name);
        SurfacePtr decoded(IMG_Load_RW(file, 1));
        return Converted(decoded.get());
    }
    return nullptr;
}

void TextureCache::WarnMissing(const std::string& name) const {
    std::string where;
    for (const std::string& folder : bakedFolders_) where += (where.empty() ? "" : ", ") + folder;
    LogWarning("sprite \"" + name + "\" has no baked picture " + name + ".png in " +
               (where.empty() ? std::string("(no folder)") : where) +
               "; it is drawn as a placeholder: build the game again to bake art/" + name + ".svg");
}

void TextureCache::Mirror(SDL_Surface* pixels) {
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        std::reverse(row, row + pixels->w);
    }
}

void TextureCache::Make(Face& face, SurfacePtr pixels, bool isMirrored) {
    face.isMade = true;
    if (!pixels) return;
    if (isMirrored) Mirror(pixels.get());
    const SDL_Point whole{pixels->w, pixels->h};
    // The software renderer draws most pictures through copies at their size on screen, so the
    // texture at the picture's own size waits until it is drawn at that size.
    if (isSoftware_) face.pixels = std::move(pixels);
    else if (face.texture = ToTexture(pixels.get()); !face.texture) return;
    face.whole = whole;
    face.lastUsed = frame_;
}

void TextureCache::Prepare(const Sprite& sprite) {
    if (sprite.texture) return;
    if (preparedFrame_ != frame_) {
        // A new scene's pictures: those of the one before may go as usual once undrawn.
        for (auto& [name, picture] : baked_) {
            picture.isOfLatestScene = false;
            for (Face& face : picture.faces) {
                if (face.isHeld) face.lastUsed = frame_;
                face.isHeld = false;
                for (auto& [key, copy] : face.sized) {
                    if (copy.isHeld) copy.lastUsed = frame_;
                    copy.isHeld = false;
                }
            }
        }
        preparedFrame_ = frame_;
    }
    Picture& picture = baked_[sprite.name];
    picture.isOfLatestScene = true;
    Face& face = picture.faces[0];
    face.isHeld = true;
    if (face.isMade || !preparing_.insert(sprite.name).second) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({sprite.name, SizesAhead(sprite)});
    }
    workToDo_.notify_one();
    if (frame_ > 0) StartWorkers();
}

void TextureCache::StartWorkers() {
    while (workers_.size() < kDecodeWorkers)
        workers_.emplace_back([this] {
            Work();
            SDL_TLSCleanup();  // SDL frees its per-thread data (the error message) only on its own threads
        });
}

bool TextureCache::IsPrepared(const Sprite& sprite) const {
    if (sprite.texture) return true;
    auto it = baked_.find(sprite.name);
    return it != baked_.end() && it->second.faces[0].isMade && !preparing_.contains(sprite.name);
}

std::vector<SDL_Point> TextureCache::SizesAhead(const Sprite& sprite) const {
    if (!isSoftware_ || sprite.pixelsPerUnit <= 0 ||
        static_cast<long long>(sprite.widthPixels) * static_cast<long long>(sprite.heightPixels) < kScaleAheadPixels)
        return {};
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, nullptr, &height) != 0 || height <= 0) return {};
    // A copy lies on whole pixels: an edge between two, its width rounds either way.
    auto sides = [](double exact) {
        const double nearest = std::round(exact);
        if (std::abs(exact - nearest) < 1e-2) return std::vector<int>{static_cast<int>(nearest)};
        return std::vector<int>{static_cast<int>(std::floor(exact)), static_cast<int>(std::ceil(exact))};
    };
    const double scale = height / (2 * kCameraHalfHeight * sprite.pixelsPerUnit);
    std::vector<SDL_Point> sizes;
    for (int w : sides(sprite.widthPixels * scale))
        for (int h : sides(sprite.heightPixels * scale))
            if (w > 0 && h > 0 && w <= kMaxSizedSide && h <= kMaxSizedSide) sizes.push_back({w, h});
    return sizes;
}

TextureCache::Decoded TextureCache::TakeDecoded(const std::string& name) {
    auto arrived = std::find_if(arrived_.begin(), arrived_.end(), [&](const auto& a) { return a.first == name; });
    if (arrived != arrived_.end()) {
        Decoded decoded = std::move(arrived->second);
        arrived_.erase(arrived);
        // A picture whose face was made and let go since is decoded again.
        if (decoded.isFaceMade) decoded.pixels = Decode(name);
        return decoded;
    }
    std::unique_lock lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; });
    if (queued != queue_.end()) {
        queue_.erase(queued);
        lock.unlock();
        Decoded decoded;
        decoded.pixels = Decode(name);
        return decoded;
    }
    decodeDone_.wait(lock, [&] { return decoded_.contains(name); });
    return std::move(decoded_.extract(name).mapped());
}

void TextureCache::MakeDecoded() {
    {
        std::lock_guard lock(mutex_);
        for (auto& [name, decoded] : decoded_) arrived_.emplace_back(name, std::move(decoded));
        decoded_.clear();
    }
    const auto start = std::chrono::steady_clock::now();
    while (!arrived_.empty()) {
        auto& [name, decoded] = arrived_.front();
        Picture& picture = baked_[name];
        Face& face = picture.faces[0];
        if (!decoded.isFaceMade && decoded.pixels && !decoded.sized.empty()) {
            // Drawn at the sizes made ahead, the picture needs no texture of its own size yet,
            // and once they are made, not its pixels either.
            face.isMade = true;
            face.whole = {decoded.pixels->w, decoded.pixels->h};
            face.pixels = std::move(decoded.pixels);
            face.lastUsed = frame_;
            decoded.isFaceMade = true;
            decoded.isScaledAhead = true;
        } else if (!decoded.isFaceMade) {
            if (!decoded.pixels && !picture.faces[1].isMade) WarnMissing(name);
            Make(face, std::move(decoded.pixels), false);
            decoded.isFaceMade = true;
        } else if (face.whole.x > 0 && !decoded.sized.empty()) {
            auto& [size, pixels] = decoded.sized.back();
            const SizedKey key{0, 0, face.whole.x, face.whole.y, size.x, size.y};
            if (!face.sized.contains(key)) face.sized.emplace(key, Sized{ToTexture(pixels.get()), frame_, true});
            decoded.sized.pop_back();
        } else {
            decoded.sized.clear();  // the picture is missing, or was let go meanwhile
        }
        if (decoded.isFaceMade && decoded.sized.empty()) {
            if (decoded.isScaledAhead) face.pixels.reset();
            preparing_.erase(name);
            arrived_.pop_front();
        }
        if (std::chrono::steady_clock::now() - start >= kMakeBudget) return;
    }
}

void TextureCache::Work() {
    std::unique_lock lock(mutex_);
    // One large picture at a time: its decode, conversion and copies take some 20 MB at once,
    // and a scene's few large ones decoded side by side made the memory's peak at scene
    // changes. The other worker goes on with the small ones meanwhile.
    auto next = [this] {
        return std::find_if(queue_.begin(), queue_.end(), [this](const Job& job) { return job.sizes.empty() || !isLargeUnderWay_; });
    };
    while (true) {
        workToDo_.wait(lock, [&] { return closing_ || next() != queue_.end(); });
        if (closing_) return;
        const auto taken = next();
        const Job job = std::move(*taken);
        queue_.erase(taken);
        const bool isLarge = !job.sizes.empty();
        if (isLarge) isLargeUnderWay_ = true;
        lock.unlock();
        Decoded decoded;
        decoded.pixels = Decode(job.name);
        for (const SDL_Point& size : job.sizes) {
            SurfacePtr scaled = decoded.pixels ? NewSurface(size.x, size.y) : nullptr;
            if (scaled && SDL_SoftStretchLinear(decoded.pixels.get(), nullptr, scaled.get(), nullptr) == 0)
                decoded.sized.emplace_back(size, std::move(scaled));
        }
        lock.lock();
        decoded_[job.name] = std::move(decoded);
        decodeDone_.notify_all();
        if (isLarge) {
            isLargeUnderWay_ = false;
            workToDo_.notify_all();
        }
    }
}

SpritePicture TextureCache::SizedCopy(Face& face, const SDL_Rect& source, SDL_Point size) {
    if (size.x > kMaxSizedSide || size.y > kMaxSizedSide) return {FullTexture(face), source};
    const SizedKey key{source.x, source.y, source.w, source.h, size.x, size.y};
    auto it = face.sized.find(key);
    if (it == face.sized.end()) {
        Sized copy;
        SurfacePtr scaled = NewSurface(size.x, size.y);
        SDL_Rect from = source;
        if (scaled && SDL_SoftStretchLinear(face.pixels.get(), &from, scaled.get(), nullptr) == 0) copy.texture = ToTexture(scaled.get());
        it = face.sized.emplace(key, std::move(copy)).first;
    }
    it->second.lastUsed = frame_;
    it->second.isHeld = false;
    if (!it->second.texture) return {FullTexture(face), source};
    return {it->second.texture.get(), {0, 0, size.x, size.y}};
}

void TextureCache::EndFrame() {
    if (frame_ > 0 && !preparing_.empty()) StartWorkers();
    MakeDecoded();
    ++frame_;
    std::vector<long long> uses;
    auto age = [this, &uses](Picture& picture, long long keepFrames) {
        for (Face& face : picture.faces) {
            // The sizes drawn last stay as long as the picture: a layer hidden for a moment
            // comes back without being scaled again.
            long long latest = std::numeric_limits<long long>::min();
            if (face.sized.size() > kKeepLatestSized) {
                uses.clear();
                for (const auto& [key, copy] : face.sized) uses.push_back(copy.lastUsed);
                std::nth_element(uses.begin(), uses.begin() + (kKeepLatestSized - 1), uses.end(), std::greater<>());
                latest = uses[kKeepLatestSized - 1];
            }
            std::erase_if(face.sized, [this, latest](const auto& entry) {
                const Sized& copy = entry.second;
                return !copy.isHeld && copy.lastUsed < latest && frame_ - copy.lastUsed > kKeepSizedFrames;
            });
            // A missing picture stays tried, so its warning is not repeated.
            if (face.whole.x > 0 && !face.isHeld && frame_ - face.lastUsed > keepFrames) face = Face{};
        }
    };
    // Until a scene load prepares pictures (tests, screenshots), every one keeps the usual time.
    for (auto& [name, picture] : baked_)
        age(picture, picture.isOfLatestScene || preparedFrame_ < 0 ? kKeepFrames : kKeepLeftFrames);
    std::erase_if(downloaded_, [](const auto& entry) { return entry.second.downloaded.expired(); });
    for (auto& [source, picture] : downloaded_) age(picture, kKeepFrames);
}

TexturePtr TextureCache::ToTexture(SDL_Surface* surface) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // A smooth filter keeps art soft at every size a graphics card draws it. The software
    // renderer gets copies scaled smoothly in advance instead; its own smooth turn costs some
    // six times its plain one.
    SDL_SetTextureScaleMode(texture.get(), isSoftware_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

SpritePicture TextureCache::PlaceholderPicture() {
    const int side = kPlaceholderCells * kPlaceholderCell;
    if (!placeholder_) {
        // Magenta and black checks: plainly not art, so a missing picture is seen at once.
        SurfacePtr surface = NewSurface(side, side);
        if (!surface) return {};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool isMagenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
                PutPixel(surface.get(), x, y, isMagenta ? 255 : 0, 0, isMagenta ? 255 : 0, 255);
            }
        placeholder_ = ToTexture(surface.get());
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_.get(), SDL_ScaleModeNearest);
    }
    return {placeholder_.get(), {0, 0, side, side}};
}

SDL_Texture* TextureCache::Dot() {
    if (!dot_) {
        SurfacePtr surface = NewSurface(kDotPixels, kDotPixels);
        if (!surface) return nullptr;
        const float radius = kDotPixels / 2.0f;
        for (int y = 0; y < kDotPixels; ++y)
            for (int x = 0; x < kDotPixels; ++x) {
                const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
                // One pixel of soft edge keeps the disc round at small sizes.
                const float coverage = std::clamp(radius - d, 0.0f, 1.0f);
                PutPixel(surface.get(), x, y, 255, 255, 255, static_cast<Uint8>(std::lround(coverage * 255)));
            }
        dot_ = ToTexture(surface.get());
    }
    return dot_.get();
}

}  // namespace plimble
