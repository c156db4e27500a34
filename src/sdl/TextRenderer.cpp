/*
 * Draws text into textures and caches them by text, size, wrap width and alignment, so repeated
 * text is rasterised once. Render looks in the cache first and opens a font, one per pixel size,
 * only on a miss. EndFrame advances the frame count that ages the entries, so it must be called
 * once a frame for unused textures to go.
 */
#include "sdl/TextRenderer.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace plimble {

namespace {

constexpr long long kKeepFrames = 120;  // frames a text texture stays after its last use
constexpr int kMinPixelSize = 4;        // smaller text cannot be read; nothing is drawn
constexpr int kMaxPixelSize = 512;      // a mistyped size must not ask for a huge texture

int WrapAlign(TextAlignment align) {
    switch (align) {
    case TextAlignment::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlignment::Left: break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    // TTF_Init counts its calls, so every renderer may have its own.
    isTtfReady_ = TTF_Init() == 0;
    if (!isTtfReady_) LogWarning(std::string("text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    texts_.clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (isTtfReady_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    if (!isTtfReady_ || isFontBroken_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // The 1 hands the file stream to SDL_ttf, which closes it, even when opening fails.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromFile(fontFile_.c_str(), "rb"), 1, pixelSize);
    if (!font) {
        // One failure at any size ends all later attempts, so the warning is logged once and not
        // every frame.
        isFontBroken_ = true;
        LogWarning("text cannot be drawn: the font " + fontFile_ + " does not open (" + TTF_GetError() +
                   "); install the package fonts-comic-neue");
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

RenderedText TextRenderer::Render(const std::string& text, int pixelSize, int wrapWidth, TextAlignment align) {
    if (text.empty() || pixelSize < kMinPixelSize) return {};
    // Limited before the key is made, so sizes 600 and 900 share the entry for 512.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    Key key{text, pixelSize, wrapWidth, align};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Entry entry;
        if (TTF_Font* font = Font(pixelSize)) {
            // The font is shared by every alignment at this size, so it is set before each
            // rendering.
            TTF_SetFontWrappedAlign(font, WrapAlign(align));
            SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth)));
            if (surface) {
                entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
                entry.width = surface->w;
                entry.height = surface->h;
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            }
        }
        // A failed rendering is stored too, with a null texture, so it is not retried while the
        // text stays in use.
        it = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.width, it->second.height};
}

void TextRenderer::EndFrame() {
    ++frame_;
    // Text last used in frame 10 survives until the count reaches 131; its texture pointer is
    // invalid from then on.
    std::erase_if(texts_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepFrames; });
}

}  // namespace plimble
