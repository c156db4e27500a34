#include "sdl/SdlAssetReader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#if defined(__ANDROID__)
#include <SDL.h>
#else
#include <cstdio>
#endif

namespace plimble {

namespace {

// Far beyond any scene, template or picture of the game; a larger "asset" is not one of ours.
constexpr std::int64_t kMaxAssetBytes = std::int64_t{256} * 1024 * 1024;

#if defined(__ANDROID__)
// A relative path is read from the package's assets.
class AssetFile {
public:
    explicit AssetFile(const std::string& path) : file_(SDL_RWFromFile(path.c_str(), "rb")) {}
    ~AssetFile() {
        if (file_) SDL_RWclose(file_);
    }
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    // Negative when the stream cannot tell.
    [[nodiscard]] std::int64_t Size() { return SDL_RWsize(file_); }
    size_t Read(char* into, size_t bytes) { return SDL_RWread(file_, into, 1, bytes); }

private:
    SDL_RWops* file_;
};
#else
// On the desktop SDL_RWFromFile is a stdio stream. Reading with stdio directly, measured as
// SDL measures it, gives the same bytes and failures without loading SDL, which a headless
// run otherwise never needs.
class AssetFile {
public:
    explicit AssetFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
    ~AssetFile() {
        if (file_) std::fclose(file_);
    }
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    // Negative when the stream cannot tell.
    [[nodiscard]] std::int64_t Size() {
        const off_t at = Seek(0, SEEK_CUR);
        if (at < 0) return -1;
        const off_t end = Seek(0, SEEK_END);
        Seek(at, SEEK_SET);
        return end;
    }
    size_t Read(char* into, size_t bytes) { return std::fread(into, 1, bytes, file_); }

private:
    off_t Seek(off_t offset, int whence) { return fseeko(file_, offset, whence) == 0 ? ftello(file_) : -1; }

    std::FILE* file_;
};
#endif

}  // namespace

std::optional<std::string> SdlAssetReader::Read(const std::string& path) {
    AssetFile file(path);
    if (!file.IsOpen()) return std::nullopt;
    std::string bytes;
    const std::int64_t size = file.Size();
    bool isComplete = true;
    if (size > kMaxAssetBytes) {
        isComplete = false;
    } else if (size >= 0) {
        bytes.resize(static_cast<size_t>(size));
        isComplete = size == 0 || file.Read(bytes.data(), bytes.size()) == bytes.size();
    } else {
        // A stream of unknown size: read it in pieces.
        char chunk[16 * 1024];
        size_t got = 0;
        while ((got = file.Read(chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, got);
            if (static_cast<std::int64_t>(bytes.size()) > kMaxAssetBytes) {
                isComplete = false;
                break;
            }
        }
    }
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
