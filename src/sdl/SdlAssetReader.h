#pragma once
// Reads the game's packaged files as SDL_RWops reads them: plain files on the desktop (read
// with stdio, which is what SDL does there), and files inside the package on Android, where
// SDL_RWFromFile opens a relative path from the package's assets.

#include <optional>
#include <string>
#include <vector>

#include "platform/content/AssetReader.h"

namespace plimble {

class SdlAssetReader final : public AssetReader {
public:
    std::optional<std::string> Read(const std::string& path) override;
    // A folder listing comes from the file system: SDL has none for packaged files, and only
    // the asset check lists folders, which runs on the desktop.
    std::vector<std::string> List(const std::string& folder) override;
};

}  // namespace plimble
