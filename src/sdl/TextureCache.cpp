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

void PutPixel(SDL_Surface* surface, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(surface->format, r, g, b, a);
}

// Four bytes a pixel for every pixel: a picture decoded wrongly must not be read past its end.
bool IsWellFormed(const Texture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.rgba.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
}

SurfacePtr SurfaceOf(const Texture& picture) {
    // SDL only reads the pixels while converting them, so the const bytes stay untouched.
    SurfacePtr wrapped(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                          picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    return ToArgb(wrapped.get());
}

SDL_Point ArtSize(const Sprite& sprite) {
    return {static_cast<int>(std::lround(sprite.widthPixels)), static_cast<int>(std::lround(sprite.heightPixels))};
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, DecodeHook onDecode)
    : renderer_(renderer), decoder_(std::move(bakedFolders), std::move(onDecode)) {
    SDL_RendererInfo info{};
    isSoftware_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_Window* window = isSoftware_ ? SDL_RenderGetWindow(renderer_) : nullptr) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_FOURCC(format)) opaqueFormat_ = format;
    }
    // Before this cache's decoder or the web client's decodes a picture.
    PrepareImageDecoding();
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
        picture->art = ArtSize(sprite);
        if (!picture->faces[f].isMade) MakeBaked(*picture, sprite.name, f);
    }
    Face& face = picture->faces[f];
    if (!face.isMade) {  // the rasteriser is still drawing it
        leftOut_ = true;
        return {};
    }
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
        face.pixels = decoder_.Decode(sprite.name, picture->art);
        if (face.pixels && isMirrored) Mirror(face.pixels.get());
    }
    if (isScaled && (isMade || face.pixels)) return SizedCopy(face, source, size);
    SDL_Texture* texture = FullTexture(face);
    return {texture, source, face.rows, face.opaqueRows.get()};
}

SDL_Texture* TextureCache::FullTexture(Face& face) {
    if (!face.texture && face.pixels) face.texture = ToTexture(face.pixels.get(), face.rows, &face.opaqueRows);
    return face.texture.get();
}

void TextureCache::MakeBaked(Picture& picture, const std::string& name, size_t face) {
    if (decoder_.IsAwaited(name)) return;
    // A prepared picture whose face as drawn is made already only waits for its copies.
    if (!picture.faces[0].isMade && preparing_.erase(name) != 0) {
        Face& drawn = picture.faces[0];
        PictureDecoder::Decoded decoded = TakeDecoded(name);
        if (!decoded.pixels && !picture.faces[1].isMade) WarnMissing(name);
        const SDL_Point whole = decoded.pixels ? SDL_Point{decoded.pixels->w, decoded.pixels->h} : SDL_Point{0, 0};
        Make(drawn, std::move(decoded.pixels), false);
        // The copies scaled ahead are the ones about to be drawn.
        if (drawn.pixels)
            for (auto& [size, pixels] : decoded.sized)
                drawn.sized.try_emplace({0, 0, whole.x, whole.y, size.x, size.y}, SizedOf(pixels.get(), false));
        if (face == 0) return;
    }
    // Flipping the other face's copy is the same picture without decoding it again.
    const Face& other = picture.faces[1 - face];
    if (other.pixels) {
        Make(picture.faces[face], SurfacePtr(SDL_DuplicateSurface(other.pixels.get())), true);
        return;
    }
    SurfacePtr pixels = decoder_.Decode(name, picture.art);
    if (!pixels && decoder_.IsAwaited(name)) return;
    // Once per sprite: the other face of a missing picture is missing too.
    if (!pixels && !other.isMade) WarnMissing(name);
    Make(picture.faces[face], std::move(pixels), face == 1);
}

void TextureCache::WarnMissing(const std::string& name) const {
    std::string where;
    for (const std::string& folder : decoder_.Folders()) where += (where.empty() ? "" : ", ") + folder;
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
    else if (face.texture = ToTexture(pixels.get(), face.rows); !face.texture) return;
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
    picture.art = ArtSize(sprite);
    picture.isOfLatestScene = true;
    Face& face = picture.faces[0];
    face.isHeld = true;
    if (face.isMade || !preparing_.insert(sprite.name).second) return;
    decoder_.Ask(sprite.name, SizesAhead(sprite), picture.art);
    if (frame_ > 0) decoder_.Start();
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

PictureDecoder::Decoded TextureCache::TakeDecoded(const std::string& name) {
    auto arrived = std::find_if(arrived_.begin(), arrived_.end(), [&](const Arrived& a) { return a.name == name; });
    if (arrived == arrived_.end()) return decoder_.Take(name);
    PictureDecoder::Decoded decoded = std::move(arrived->decoded);
    // A picture whose face was made and let go since is decoded again.
    if (arrived->isFaceMade) decoded.pixels = decoder_.Decode(name, baked_[name].art);
    arrived_.erase(arrived);
    return decoded;
}

void TextureCache::MakeDecoded() {
    const auto start = std::chrono::steady_clock::now();
    decoder_.DecodeWaiting(kMakeBudget);
    for (auto& [name, decoded] : decoder_.TakeDecoded()) arrived_.push_back({name, std::move(decoded)});
    while (!arrived_.empty()) {
        Arrived& arrival = arrived_.front();
        PictureDecoder::Decoded& decoded = arrival.decoded;
        Picture& picture = baked_[arrival.name];
        Face& face = picture.faces[0];
        if (!arrival.isFaceMade && decoded.pixels && !decoded.sized.empty()) {
            // Drawn at the sizes made ahead, the picture needs no texture of its own size yet,
            // and once they are made, not its pixels either.
            face.isMade = true;
            face.whole = {decoded.pixels->w, decoded.pixels->h};
            face.pixels = std::move(decoded.pixels);
            face.lastUsed = frame_;
            arrival.isFaceMade = true;
            arrival.isScaledAhead = true;
        } else if (!arrival.isFaceMade) {
            if (!decoded.pixels && !picture.faces[1].isMade) WarnMissing(arrival.name);
            Make(face, std::move(decoded.pixels), false);
            arrival.isFaceMade = true;
        } else if (face.whole.x > 0 && !decoded.sized.empty()) {
            auto& [size, pixels] = decoded.sized.back();
            const SizedKey key{0, 0, face.whole.x, face.whole.y, size.x, size.y};
            if (!face.sized.contains(key)) face.sized.emplace(key, SizedOf(pixels.get(), true));
            decoded.sized.pop_back();
        } else {
            decoded.sized.clear();  // the picture is missing, or was let go meanwhile
        }
        if (arrival.isFaceMade && decoded.sized.empty()) {
            if (arrival.isScaledAhead) face.pixels.reset();
            preparing_.erase(arrival.name);
            arrived_.pop_front();
        }
        if (std::chrono::steady_clock::now() - start >= kMakeBudget) return;
    }
}

SpritePicture TextureCache::SizedCopy(Face& face, const SDL_Rect& source, SDL_Point size) {
    if (size.x > kMaxSizedSide || size.y > kMaxSizedSide) return {FullTexture(face), source, face.rows, face.opaqueRows.get()};
    const SizedKey key{source.x, source.y, source.w, source.h, size.x, size.y};
    auto it = face.sized.find(key);
    if (it == face.sized.end()) {
        Sized copy;
        SurfacePtr scaled = NewArgbSurface(size.x, size.y);
        SDL_Rect from = source;
        if (scaled && SDL_SoftStretchLinear(face.pixels.get(), &from, scaled.get(), nullptr) == 0) copy.texture = ToTexture(scaled.get(), copy.rows, &copy.opaqueRows);
        it = face.sized.emplace(key, std::move(copy)).first;
    }
    it->second.lastUsed = frame_;
    it->second.isHeld = false;
    if (!it->second.texture) return {FullTexture(face), source, face.rows, face.opaqueRows.get()};
    return {it->second.texture.get(), {0, 0, size.x, size.y}, it->second.rows, it->second.opaqueRows.get()};
}

void TextureCache::EndFrame() {
    // Pictures the browser rasterises are drawn at the scale the screen shows the art at, by
    // the scenes' usual camera, and never below the art's own.
    if (int height = 0; SDL_GetRendererOutputSize(renderer_, nullptr, &height) == 0 && height > 0)
        decoder_.SetArtScale(std::max(1.0, std::ceil(height / (2 * kCameraHalfHeight * Sprite::kDefaultPixelsPerUnit) * 4) / 4));
    if (frame_ > 0 && !preparing_.empty()) decoder_.Start();
    MakeDecoded();
    lastFrameLeftOut_ = leftOut_;
    leftOut_ = false;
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

TextureCache::Sized TextureCache::SizedOf(SDL_Surface* surface, bool isHeld) {
    Sized copy;
    copy.texture = ToTexture(surface, copy.rows, &copy.opaqueRows);
    copy.lastUsed = frame_;
    copy.isHeld = isHeld;
    return copy;
}

TexturePtr TextureCache::ToTexture(SDL_Surface* surface, PictureRows& rows, TexturePtr* opaqueRows) {
    rows = PictureRows::Of(*surface);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface));
    if (!texture) return nullptr;
    if (opaqueRows && opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN && rows.opaqueBottom > rows.opaqueTop) {
        SurfacePtr part(SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(surface->pixels) + rows.opaqueTop * surface->pitch,
                                                           surface->w, rows.opaqueBottom - rows.opaqueTop, 32, surface->pitch,
                                                           surface->format->format));
        SurfacePtr converted(part ? SDL_ConvertSurfaceFormat(part.get(), opaqueFormat_, 0) : nullptr);
        opaqueRows->reset(converted ? SDL_CreateTextureFromSurface(renderer_, converted.get()) : nullptr);
        if (*opaqueRows) SDL_SetTextureBlendMode(opaqueRows->get(), SDL_BLENDMODE_NONE);
    }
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
        SurfacePtr surface = NewArgbSurface(side, side);
        if (!surface) return {};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool isMagenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
                PutPixel(surface.get(), x, y, isMagenta ? 255 : 0, 0, isMagenta ? 255 : 0, 255);
            }
        PictureRows rows;
        placeholder_ = ToTexture(surface.get(), rows);
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_.get(), SDL_ScaleModeNearest);
    }
    return {placeholder_.get(), {0, 0, side, side}, {}, nullptr};
}

SDL_Texture* TextureCache::Dot() {
    if (!dot_) {
        SurfacePtr surface = NewArgbSurface(kDotPixels, kDotPixels);
        if (!surface) return nullptr;
        const float radius = kDotPixels / 2.0f;
        for (int y = 0; y < kDotPixels; ++y)
            for (int x = 0; x < kDotPixels; ++x) {
                const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
                // One pixel of soft edge keeps the disc round at small sizes.
                const float coverage = std::clamp(radius - d, 0.0f, 1.0f);
                PutPixel(surface.get(), x, y, 255, 255, 255, static_cast<Uint8>(std::lround(coverage * 255)));
            }
        PictureRows rows;
        dot_ = ToTexture(surface.get(), rows);
    }
    return dot_.get();
}

}  // namespace plimble
