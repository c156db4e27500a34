#include "desktop/SdlAssetReader.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace plimble {

namespace {

// Far beyond any scene, template or picture of the game; a larger "asset" is not one of ours.
constexpr Sint64 kMaxAssetBytes = Sint64{256} * 1024 * 1024;

}  // namespace

std::optional<std::string> SdlAssetReader::Read(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    const Sint64 size = SDL_RWsize(file);
    bool isComplete = true;
    if (size > kMaxAssetBytes) {
        isComplete = false;
    } else if (size >= 0) {
        bytes.resize(static_cast<size_t>(size));
        isComplete = size == 0 || SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    } else {
        // A stream of unknown size: read it in pieces.
        char chunk[16 * 1024];
        size_t got = 0;
        while ((got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0) {
            bytes.append(chunk, got);
            if (static_cast<Sint64>(bytes.size()) > kMaxAssetBytes) {
                isComplete = false;
                break;
            }
        }
    }
    SDL_RWclose(file);
    if (!isComplete) return std::nullopt;
    return bytes;
}

std::vector<std::string> SdlAssetReader::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace plimble
