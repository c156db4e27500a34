#pragma once
// Where the desktop game finds its own files, found from where its executable lies, so that
// an installed copy runs wherever it was installed and a build runs from its build folder,
// with no path of either compiled in:
//   1. installed: <prefix>/bin/plimble beside <prefix>/share/plimble/ (assets/, art/ with the
//      baked pictures, fonts/ with the UI font, icon.png);
//   2. a build: the file plimble-folders.txt beside the executable, written by CMake, one
//      "key=path" a line (assets, art, font, icon), naming the source tree's assets and the
//      build's baked art.

#include <string>

namespace plimble {

struct GameFolders {
    std::string assets;
    std::string bakedArt;
    std::string fontFile;
    std::string iconFile;  // the window's icon
    // Empty when found; else one line saying where the game looked.
    std::string problem;

    // Looked up from `executable` (the running program's path when empty).
    [[nodiscard]] static GameFolders Find(const std::string& executable = {});
    // The game's own, found once.
    [[nodiscard]] static const GameFolders& Own();
};

inline constexpr const char* kBuildFoldersFile = "plimble-folders.txt";

}  // namespace plimble
