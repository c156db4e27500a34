#pragma once
// Lines of UI text drawn with SDL2_ttf. A text is rendered once, white, into a texture that is
// tinted when drawn; a texture not drawn for a while is let go, so changing texts (a counter)
// do not pile up. A font that cannot be opened is reported once and its texts are not drawn.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "sdl/TextureCache.h"
#include "platform/ui/Text.h"

namespace plimble {

struct RenderedText {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    int width = 0;                   // pixels
    int height = 0;
};

class TextRenderer {
public:
    // `fontFile` is an OpenType or TrueType font. The textures belong to `renderer`.
    TextRenderer(SDL_Renderer* renderer, std::string fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `pixelSize` is the font's height in pixels; lines longer than `wrapWidth` pixels wrap
    // (0: only at line breaks) and wrapped lines are aligned by `align`.
    [[nodiscard]] RenderedText Render(const std::string& text, int pixelSize, int wrapWidth, TextAlignment align);
    // Ends a frame: textures not drawn in the last few frames are let go.
    void EndFrame();

private:
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        long long lastUsed = 0;  // frame number
    };
    using Key = std::tuple<std::string, int, int, TextAlignment>;

    TTF_Font* Font(int pixelSize);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool isTtfReady_ = false;
    bool isFontBroken_ = false;
    std::map<int, TTF_Font*> fonts_;  // by pixel size
    std::map<Key, Entry> texts_;
    long long frame_ = 0;
};

}  // namespace plimble
