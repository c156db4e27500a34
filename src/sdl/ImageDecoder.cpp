#include "sdl/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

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

uint32_t BigEndianAt(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Width and height from a PNG's header chunk, which the format puts first.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(std::string_view bytes) {
    constexpr size_t kWidthAt = 16;  // signature 8, chunk length 4, "IHDR" 4
    if (bytes.size() < kWidthAt + 8 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return std::pair{BigEndianAt(bytes, kWidthAt, 4), BigEndianAt(bytes, kWidthAt + 4, 4)};
}

// Width and height from a JPEG's start-of-frame segment, found by walking the segments and,
// as the decoder does, passing over stray bytes between them.
std::optional<std::pair<uint32_t, uint32_t>> JpegSize(std::string_view bytes) {
    size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            ++at;
            continue;
        }
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // segments without a length
            at += 2;
            continue;
        }
        const size_t length = BigEndianAt(bytes, at + 2, 2);
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
            return std::pair{BigEndianAt(bytes, at + 7, 2), BigEndianAt(bytes, at + 5, 2)};
        }
        if (marker == 0xDA || length < 2) return std::nullopt;  // the pixels begin with no frame before them
        at += 2 + length;
    }
    return std::nullopt;
}

// This thread has called SDL, which keeps data for it from then on.
thread_local bool isSdlUsedHere = false;

}  // namespace

DecodedImage DecodeImage(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) return Failure(name, "the body is empty");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Failure(name, "the body is too large");
    isSdlUsedHere = true;
    RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return Failure(name, SDL_GetError());

    const bool isPng = IMG_isPNG(rw.get()) != 0;
    if (!isPng && !IMG_isJPG(rw.get())) return Failure(name, "neither PNG nor JPEG");
    // Neither decoder takes a picture without the header that gives its size.
    if (const auto size = isPng ? PngSize(bytes) : JpegSize(bytes);
        size && (size->first > kMaxPictureSide || size->second > kMaxPictureSide))
        return Failure(name, "it is " + std::to_string(size->first) + " x " + std::to_string(size->second) +
                                 " pixels, more than " + std::to_string(kMaxPictureSide) + " x " +
                                 std::to_string(kMaxPictureSide));
    SurfacePtr decoded(isPng ? IMG_LoadPNG_RW(rw.get()) : IMG_LoadJPG_RW(rw.get()));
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
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->rgba.data() + rowBytes * static_cast<size_t>(y),
                    pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    SDL_UnlockSurface(rgba.get());
    return {std::move(texture), {}};
}

void PrepareImageDecoding() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

void EndImageDecodingThread() {
    // A thread that decoded nothing has nothing of SDL's to free, and a run that decodes
    // nothing need not load SDL for it.
    if (isSdlUsedHere) SDL_TLSCleanup();
}

}  // namespace plimble
