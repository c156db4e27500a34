#include "desktop/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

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

SurfacePtr SurfaceOf(const Texture& picture) {
    // SDL only reads the pixels while converting them, so the const bytes stay untouched.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                         picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::vector<std::string> bakedFolders)
    : renderer_(renderer), bakedFolders_(std::move(bakedFolders)) {
    SDL_RendererInfo info{};
    isSoftware_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() = default;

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
        if (!picture->faces[f].isMade) Make(picture->faces[f], LoadBaked(sprite.name, !picture->faces[1 - f].isMade), isMirrored);
    }
    Face& face = picture->faces[f];
    if (!face.texture) return PlaceholderPicture();
    face.lastUsed = frame_;

    SDL_Rect whole{0, 0, 0, 0};
    SDL_QueryTexture(face.texture.get(), nullptr, nullptr, &whole.w, &whole.h);
    SDL_Rect source = whole;
    const Rect& part = sprite.textureRect;
    if (sprite.texture && part.width > 0 && part.height > 0) {
        // The sprite's part is given from the picture's bottom left; SDL counts rows from the top.
        const int x = static_cast<int>(std::lround(part.x)), w = static_cast<int>(std::lround(part.width));
        const SDL_Rect wanted{isMirrored ? whole.w - x - w : x, static_cast<int>(std::lround(whole.h - part.y - part.height)), w,
                              static_cast<int>(std::lround(part.height))};
        if (!SDL_IntersectRect(&wanted, &whole, &source)) source = whole;
    }
    if (isSoftware_ && face.pixels && size.x > 0 && size.y > 0 && (size.x != source.w || size.y != source.h))
        return SizedCopy(face, source, size);
    return {face.texture.get(), source};
}

SurfacePtr TextureCache::LoadBaked(const std::string& name, bool isFirstTry) {
    for (const std::string& folder : bakedFolders_) {
        const std::string path = folder + "/" + name + ".png";
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file) return SurfacePtr(IMG_Load_RW(file, 1));
    }
    // Once per sprite: the other face of a missing picture is missing too.
    if (isFirstTry) {
        std::string where;
        for (const std::string& folder : bakedFolders_) where += (where.empty() ? "" : ", ") + folder;
        LogWarning("sprite \"" + name + "\" has no baked picture " + name + ".png in " +
                   (where.empty() ? std::string("(no folder)") : where) +
                   "; it is drawn as a placeholder: build the game again to bake art/" + name + ".svg");
    }
    return nullptr;
}

void TextureCache::Make(Face& face, SurfacePtr pixels, bool isMirrored) {
    face.isMade = true;
    if (!pixels) return;
    SurfacePtr converted(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return;
    if (isMirrored) {
        for (int y = 0; y < converted->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(converted->pixels) + y * converted->pitch);
            std::reverse(row, row + converted->w);
        }
    }
    face.texture = ToTexture(converted.get());
    face.lastUsed = frame_;
    if (isSoftware_ && face.texture) face.pixels = std::move(converted);
}

SpritePicture TextureCache::SizedCopy(Face& face, const SDL_Rect& source, SDL_Point size) {
    if (size.x > kMaxSizedSide || size.y > kMaxSizedSide) return {face.texture.get(), source};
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
    if (!it->second.texture) return {face.texture.get(), source};
    return {it->second.texture.get(), {0, 0, size.x, size.y}};
}

void TextureCache::EndFrame() {
    ++frame_;
    auto age = [this](Picture& picture) {
        for (Face& face : picture.faces) {
            std::erase_if(face.sized, [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepSizedFrames; });
            // A missing picture stays tried, so its warning is not repeated.
            if (face.texture && frame_ - face.lastUsed > kKeepFrames) face = Face{};
        }
    };
    for (auto& [name, picture] : baked_) age(picture);
    std::erase_if(downloaded_, [](const auto& entry) { return entry.second.downloaded.expired(); });
    for (auto& [source, picture] : downloaded_) age(picture);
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
