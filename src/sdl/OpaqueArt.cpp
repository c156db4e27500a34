/*
 * Decides whether a sprite's baked PNG can have transparent pixels by walking the file's chunks,
 * without decoding it. IsOpaque finds the file and remembers the answer by name; IsOpaquePng does
 * the reading. Every doubtful case gives false.
 */
#include "sdl/OpaqueArt.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/render/Sprite.h"

namespace plimble {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kChunksRead = 64;  // chunks searched for a transparent colour before the pixels

uint32_t BigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

}  // namespace

bool OpaqueArt::IsOpaque(const Sprite& sprite) {
    if (sprite.texture) return false;
    // The entry starts as false, so a name found in no folder is remembered too and the disk is
    // not searched again.
    auto [it, isNew] = byName_.try_emplace(sprite.name, false);
    if (!isNew) return it->second;
    std::error_code ec;
    for (const std::string& folder : bakedFolders_) {
        const std::filesystem::path path = std::filesystem::path(folder) / (sprite.name + ".png");
        if (std::filesystem::exists(path, ec)) {
            it->second = IsOpaquePng(path.string());
            // The first folder that has the file decides, even if a later one holds another of
            // that name.
            break;
        }
    }
    return it->second;
}

bool OpaqueArt::IsOpaquePng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 8> signature{};
    if (!in.read(reinterpret_cast<char*>(signature.data()), signature.size()) || signature != kPngSignature) return false;
    bool isHeaderRead = false;
    for (int i = 0; i < kChunksRead; ++i) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
        const uint32_t length = BigEndian(head);
        const char* type = reinterpret_cast<const char*>(head + 4);
        if (std::memcmp(type, "IHDR", 4) == 0) {
            unsigned char header[13];
            if (length != sizeof header || !in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
            // Colour types 0 (grey), 2 (RGB) and 3 (palette) carry no alpha channel.
            const unsigned char colourType = header[9];
            if (colourType != 0 && colourType != 2 && colourType != 3) return false;
            isHeaderRead = true;
            in.seekg(4, std::ios::cur);  // its CRC
            continue;
        }
        // IHDR must come first, and PNG puts tRNS before the pixel data, so reaching IDAT without
        // having met it proves there is no transparent colour.
        if (!isHeaderRead || std::memcmp(type, "tRNS", 4) == 0) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) return true;
        // The length counts only the chunk's data; the 4 more bytes are its CRC.
        in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
    }
    return false;
}

}  // namespace plimble
