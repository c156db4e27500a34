#pragma once
// Which baked pictures are opaque through and through: a PNG the build wrote without an alpha
// channel or a transparent colour. Such a picture is drawn without blending, and one that covers
// the whole target (a scene's sky) spares the clear under it: SDL's software renderer spends
// much of a frame blending skies that hide everything behind them. Each PNG's header is read once.

#include <map>
#include <string>
#include <vector>

namespace plimble {

struct Sprite;

class OpaqueArt {
public:
    explicit OpaqueArt(std::vector<std::string> bakedFolders) : bakedFolders_(std::move(bakedFolders)) {}

    // False for a picture made at run time and for one that has no baked PNG.
    [[nodiscard]] bool IsOpaque(const Sprite& sprite);
    // Whether a PNG file's header says it has no transparency; false when it cannot be read.
    [[nodiscard]] static bool IsOpaquePng(const std::string& path);

private:
    std::vector<std::string> bakedFolders_;
    std::map<std::string, bool> byName_;
};

}  // namespace plimble
