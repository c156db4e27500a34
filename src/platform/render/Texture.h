#pragma once
// A decoded picture in memory (RGBA, 8 bits a channel, rows from the top). Textures come
// from downloads; the game's own art reaches the drawing code as baked files by name.

#include <cstdint>
#include <string>
#include <vector>

namespace plimble {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace plimble
