#pragma once
// A picture to draw, by name. The game's sprites are the SVG files of assets/art/: a file
// "mary.svg" whose root gives width="200" height="300" is the sprite "mary", 200 x 300 pixels,
// drawn at 100 pixels per world unit (2 x 3 units) about its centre. Sprites can also be made
// at run time from a downloaded texture.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace plimble {

class Assets;

struct Sprite {
    static constexpr const char* kKind = "sprite";
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    std::string name;
    float widthPixels = 0;
    float heightPixels = 0;
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    Vector2 pivot{0.5f, 0.5f};               // 0..1 of the picture, from its bottom left
    std::shared_ptr<const Texture> texture;  // set for sprites made from a texture
    Rect textureRect;                        // the part of `texture` drawn, in its pixels

    // Size in world units at scale 1.
    [[nodiscard]] Vector2 WorldSize() const { return {widthPixels / pixelsPerUnit, heightPixels / pixelsPerUnit}; }

    // Reads art/<name>.svg for its size; throws AssetError.
    static std::shared_ptr<const Sprite> Load(Assets& assets, const std::string& name);
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<const Texture> texture, Rect pixels, Vector2 pivot,
                                                     float pixelsPerUnit);
};

}  // namespace plimble
