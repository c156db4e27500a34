#include "sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sdl/ScreenNotice.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"
#include "platform/services/AdSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace plimble {

namespace {

// Two screen axes closer to perpendicular than this (cosine of their angle) still make a
// rectangle; a thousandth is a hundredth of a pixel of shear across a 10-pixel sprite.
constexpr float kRectangleCosine = 1e-3f;
constexpr float kNoTurnDegrees = 0.01f;  // a turn smaller than this is drawn as no turn
constexpr float kMinPixels = 1e-3f;      // a sprite thinner than this on screen is not drawn

// Ad banners as the phone SDKs size them, in density-independent pixels (dp). The window
// stands for a phone held sideways, 360 dp high, where a smart banner is 32 dp high (it is
// 50 dp only on screens over 400 dp high).
constexpr float kBannerLabelShare = 0.45f;  // of the banner's height
// A plain grey box with its kind written on it: plainly a stand-in.
constexpr Color kBannerFill{0.93f, 0.93f, 0.93f, 1};
constexpr Color kBannerBorder{0.55f, 0.55f, 0.55f, 1};
constexpr Color kBannerInk{0.35f, 0.35f, 0.35f, 1};
// The test interstitial: a plain full-screen card, plainly a test ad, over the paused game.
constexpr Color kInterstitialFill{0.97f, 0.97f, 0.97f, 1};
constexpr Color kInterstitialInk{0.25f, 0.25f, 0.25f, 1};
constexpr Color kBadgeFill{1.0f, 0.8f, 0.2f, 1};
constexpr Color kBadgeInk{0.2f, 0.16f, 0.05f, 1};
constexpr Color kCloseFill{0.2f, 0.2f, 0.2f, 0.85f};
constexpr Color kCloseInk{1, 1, 1, 1};
constexpr float kHeadlineFontShare = 0.075f;  // of the screen's height
constexpr float kLabelFontShare = 0.5f;      // of the badge's and the close control's height

constexpr float kReferenceHeight = 720;     // pixels the notice is sized for
constexpr float kNoticeFontPixels = 26;     // at the reference height
constexpr float kNoticePadding = 18;        // at the reference height, around the text
constexpr float kNoticeBottom = 0.14f;      // of the screen's height, from its bottom edge
constexpr float kNoticeWidthShare = 0.8f;   // of the screen's width, where the text wraps
constexpr Color kNoticeFill{0.1f, 0.1f, 0.15f, 0.85f};
constexpr Color kNoticeBorder{1, 1, 1, 0.9f};
constexpr Color kNoticeInk{1, 1, 1, 1};

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void Tint(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

// The engine's screen points have their origin at the bottom left.
ScreenPoint ToTarget(Vector3 screen, int height) { return {screen.x, static_cast<float>(height) - screen.y}; }

SDL_FRect ToTarget(const Rect& r, int height) {
    return {r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
}

bool IsOffTarget(const ScreenCorners& corners, int width, int height) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const ScreenPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return maxX < 0 || maxY < 0 || minX > static_cast<float>(width) || minY > static_cast<float>(height);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, std::string fontFile)
    : renderer_(renderer), textures_(renderer, std::move(bakedFolders)), text_(renderer, std::move(fontFile)) {}

void SceneRenderer::Draw(World& world, ScreenNotice* notice) {
    stats_ = {};
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    list_.Build(world);
    const Camera* camera = list_.MainCamera();
    const SDL_Color background = camera ? ToSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);
    DrawItems(camera);

    DrawBanners(world);
    DrawFullScreenAd(world);
    if (notice)
        if (auto text = notice->TextAt(world.Time())) DrawNotice(*text);

    // Batched drawing reaches the target here, so a software target can be read at once.
    SDL_RenderFlush(renderer_);
    textures_.EndFrame();
    text_.EndFrame();
}

void SceneRenderer::DrawItems(const Camera* camera) {
    const Rect* clip = nullptr;  // the clip set on the renderer
    for (const DrawItem& item : list_.Items()) {
        if (item.IsWorld() && !camera) continue;
        if (item.kind == DrawKind::Collider) continue;
        const Rect* wanted = item.isClipped ? &item.clip : nullptr;
        if (wanted && (wanted->width <= 0 || wanted->height <= 0)) continue;
        if (wanted ? !clip || !(*clip == *wanted) : clip != nullptr) {
            if (wanted) {
                const SDL_FRect box = ToTarget(*wanted, height_);
                const SDL_Rect pixels{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                                      static_cast<int>(box.h)};
                SDL_RenderSetClipRect(renderer_, &pixels);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            clip = wanted;
        }
        switch (item.kind) {
            case DrawKind::Sprite: DrawSprite(static_cast<const SpriteRenderer&>(*item.component), *camera); break;
            case DrawKind::Particles: DrawParticles(static_cast<const ParticleBurst&>(*item.component), *camera); break;
            case DrawKind::Image: DrawImage(static_cast<const Image&>(*item.component), ToTarget(item.screenRect, height_)); break;
            case DrawKind::Text:
                DrawText(static_cast<const Text&>(*item.component), ToTarget(item.screenRect, height_), item.uiScale);
                break;
            case DrawKind::Collider: break;
        }
    }
    if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& renderer, const Camera& camera) {
    const Sprite& sprite = *renderer.sprite;
    if (renderer.color.a <= 0) return;
    const Transform& t = renderer.GetTransform();
    const Vector2 size = sprite.WorldSize();
    const Vector2 min{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};

    // The picture's bottom-left, bottom-right and top-left corners on the target.
    const Vector3 bottomLeft = camera.WorldToScreenPoint(t.TransformPoint(min));
    if (bottomLeft.z < camera.nearClipPlane || bottomLeft.z > camera.farClipPlane) return;
    const ScreenPoint p0 = ToTarget(bottomLeft, height_);
    const ScreenPoint p1 = ToTarget(camera.WorldToScreenPoint(t.TransformPoint(Vector2{min.x + size.x, min.y})), height_);
    const ScreenPoint p2 = ToTarget(camera.WorldToScreenPoint(t.TransformPoint(Vector2{min.x, min.y + size.y})), height_);
    const Vector2 ax{p1.x - p0.x, p1.y - p0.y};  // the picture's x axis, its full width
    const Vector2 ay{p2.x - p0.x, p2.y - p0.y};  // its y axis, full height
    const ScreenPoint p3{p0.x + ax.x + ay.x, p0.y + ax.y + ay.y};
    const ScreenCorners corners{p0, p1, p2, p3};
    if (IsOffTarget(corners, width_, height_)) return;
    const float width = ax.Length(), height = ay.Length();
    if (width < kMinPixels || height < kMinPixels) return;

    const float cosine = (ax.x * ay.x + ax.y * ay.y) / (width * height);
    if (std::abs(cosine) > kRectangleCosine) {
        DrawSheared(renderer, textures_.Get(sprite), corners);
        return;
    }

    // Unmirrored, the y axis is the x axis turned a quarter anticlockwise on screen (SDL's y
    // points down, so their cross product is negative); a positive one is a mirror image: the
    // mirrored picture turned by the angle of the flipped x axis.
    const bool isMirrored = ax.x * ay.y - ax.y * ay.x > 0;
    const Vector2 across = isMirrored ? Vector2{-ax.x, -ax.y} : ax;
    const float degrees = std::atan2(across.y, across.x) * kRadToDeg;
    const float cx = p0.x + (ax.x + ay.x) / 2, cy = p0.y + (ax.y + ay.y) / 2;
    const bool isTurned = std::abs(degrees) >= kNoTurnDegrees;
    // An unturned copy lies on whole pixels: the picture is then drawn at its own size, or at
    // one the software renderer scaled once, which keeps it crisp and fast.
    SDL_FRect target{cx - width / 2, cy - height / 2, width, height};
    if (!isTurned) {
        const float left = std::round(target.x), top = std::round(target.y);
        target = {left, top, std::round(target.x + target.w) - left, std::round(target.y + target.h) - top};
    }
    const SDL_Point pixels{static_cast<int>(std::lround(target.w)), static_cast<int>(std::lround(target.h))};
    SpritePicture picture = textures_.Get(sprite, isMirrored, pixels);
    if (!picture.texture) return;
    ++stats_.sprites;
    if (isMirrored) ++stats_.mirrored;
    Tint(picture.texture, renderer.color);
    if (!isTurned) {
        SDL_RenderCopyF(renderer_, picture.texture, &picture.source, &target);
        return;
    }
    SDL_RenderCopyExF(renderer_, picture.texture, &picture.source, &target, degrees, nullptr, SDL_FLIP_NONE);
    ++stats_.turned;
}

void SceneRenderer::DrawSheared(const SpriteRenderer& renderer, const SpritePicture& picture, const ScreenCorners& corners) {
    if (!picture.texture) return;
    ++stats_.sprites;
    ++stats_.geometry;
    // Four vertices, whose colours carry the tint: texture modulation does not apply to geometry.
    int tw = 0, th = 0;
    SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(picture.source.x) / static_cast<float>(tw);
    const float u1 = static_cast<float>(picture.source.x + picture.source.w) / static_cast<float>(tw);
    const float v0 = static_cast<float>(picture.source.y) / static_cast<float>(th);
    const float v1 = static_cast<float>(picture.source.y + picture.source.h) / static_cast<float>(th);
    const SDL_Color c = ToSdl(renderer.color);
    const auto& [p0, p1, p2, p3] = corners;
    const SDL_Vertex vertices[4] = {{{p0.x, p0.y}, c, {u0, v1}},
                                    {{p1.x, p1.y}, c, {u1, v1}},
                                    {{p2.x, p2.y}, c, {u0, v0}},
                                    {{p3.x, p3.y}, c, {u1, v0}}};
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    SDL_RenderGeometry(renderer_, picture.texture, vertices, 4, indices, 6);
}

void SceneRenderer::DrawParticles(const ParticleBurst& burst, const Camera& camera) {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    const SDL_Rect* sourcePtr = nullptr;
    if (burst.sprite) {
        SpritePicture picture = textures_.Get(*burst.sprite);
        texture = picture.texture;
        source = picture.source;
        sourcePtr = &source;
    } else {
        texture = textures_.Dot();
    }
    if (!texture) return;
    const float pixelsPerUnit = camera.orthographicSize > 0 ? static_cast<float>(height_) / (2 * camera.orthographicSize) : 0;
    for (const Particle& p : burst.LiveParticles()) {
        const ScreenPoint centre = ToTarget(camera.WorldToScreenPoint(p.position), height_);
        const float side = p.size * pixelsPerUnit;
        if (side < kMinPixels || p.color.a <= 0) continue;
        const SDL_FRect target{centre.x - side / 2, centre.y - side / 2, side, side};
        Tint(texture, p.color);
        SDL_RenderCopyF(renderer_, texture, sourcePtr, &target);
        ++stats_.particles;
    }
}

void SceneRenderer::DrawImage(const Image& image, const SDL_FRect& box) {
    if (image.color.a <= 0) return;
    if (!image.sprite) {
        const SDL_Color c = ToSdl(image.color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &box);
        ++stats_.uiElements;
        return;
    }
    const SDL_Point pixels{static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))};
    SpritePicture picture = textures_.Get(*image.sprite, false, pixels);
    if (!picture.texture) return;
    Tint(picture.texture, image.color);
    SDL_RenderCopyF(renderer_, picture.texture, &picture.source, &box);
    ++stats_.uiElements;
}

void SceneRenderer::DrawText(const Text& text, const SDL_FRect& box, float scale) {
    if (text.color.a <= 0) return;
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
    RenderedText rendered = text_.Render(text.text, pixelSize, static_cast<int>(box.w), text.alignment);
    if (!rendered.texture) return;
    const float w = static_cast<float>(rendered.width), h = static_cast<float>(rendered.height);
    float x = box.x;
    if (text.alignment == TextAlignment::Center) x = box.x + (box.w - w) / 2;
    if (text.alignment == TextAlignment::Right) x = box.x + box.w - w;
    const SDL_FRect target{x, box.y + (box.h - h) / 2, w, h};
    Tint(rendered.texture, text.color);
    SDL_RenderCopyF(renderer_, rendered.texture, nullptr, &target);
    ++stats_.uiElements;
}

void SceneRenderer::DrawBanners(World& world) {
    const AdSdk* ads = world.GetServices().ads.get();
    if (!ads) return;
    const float dp = static_cast<float>(height_) / kScreenHeightDp;  // pixels per dp
    for (const BannerOnScreen& banner : ads->BannersOnScreen()) {
        float w = 0, h = 0;
        if (banner.size == BannerSize::Standard) {
            w = kStandardBannerWidthDp * dp;
            h = BannerHeightDp(banner.size) * dp;
        } else {
            w = static_cast<float>(width_);
            h = BannerHeightDp(banner.size) * dp;
        }
        const float y = banner.edge == ScreenEdge::Top ? 0 : static_cast<float>(height_) - h;
        const SDL_FRect box{(static_cast<float>(width_) - w) / 2, y, w, h};
        const std::string label = std::string("Test Ad: ") + BannerSizeName(banner.size) + " banner";
        DrawLabelledBox(box, kBannerFill, kBannerBorder, label, kBannerInk, static_cast<int>(std::lround(h * kBannerLabelShare)),
                        static_cast<int>(w));
        ++stats_.banners;
    }
}

void SceneRenderer::DrawFullScreenAd(World& world) {
    const AdSdk* ads = world.GetServices().ads.get();
    const std::optional<FullScreenAdOnScreen> ad = ads ? ads->FullScreenAd() : std::nullopt;
    if (!ad) return;
    const FullScreenAdLayout layout = LayOutFullScreenAd(width_, height_);
    const SDL_FRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    const std::string headline = ad->isTestAd ? "Test Ad\nThis is a test interstitial ad" : "Interstitial ad";
    DrawLabelledBox(screen, kInterstitialFill, kInterstitialFill, headline, kInterstitialInk,
                    static_cast<int>(std::lround(static_cast<float>(height_) * kHeadlineFontShare)),
                    static_cast<int>(layout.headline.width));
    if (ad->isTestAd) {
        const SDL_FRect badge = ToTarget(layout.badge, height_);
        DrawLabelledBox(badge, kBadgeFill, kBadgeInk, "Test Ad", kBadgeInk,
                        static_cast<int>(std::lround(badge.h * kLabelFontShare)), static_cast<int>(badge.w));
    }
    const SDL_FRect close = ToTarget(layout.closeButton, height_);
    DrawLabelledBox(close, kCloseFill, kCloseFill, "X", kCloseInk, static_cast<int>(std::lround(close.h * kLabelFontShare)),
                    static_cast<int>(close.w));
    ++stats_.interstitials;
}

void SceneRenderer::DrawNotice(const std::string& text) {
    const float scale = static_cast<float>(height_) / kReferenceHeight;
    const int pixelSize = static_cast<int>(std::lround(kNoticeFontPixels * scale));
    const float padding = kNoticePadding * scale;
    const int wrapWidth = static_cast<int>(static_cast<float>(width_) * kNoticeWidthShare);
    RenderedText rendered = text_.Render(text, pixelSize, wrapWidth, TextAlignment::Center);
    const float w = static_cast<float>(rendered.width) + 2 * padding;
    const float h = static_cast<float>(rendered.height) + 2 * padding;
    const SDL_FRect box{(static_cast<float>(width_) - w) / 2, static_cast<float>(height_) * (1 - kNoticeBottom) - h, w, h};
    DrawLabelledBox(box, kNoticeFill, kNoticeBorder, text, kNoticeInk, pixelSize, wrapWidth);
}

void SceneRenderer::DrawLabelledBox(const SDL_FRect& box, Color fill, Color border, const std::string& label, Color ink,
                                    int pixelSize, int wrapWidth) {
    SDL_Color f = ToSdl(fill), b = ToSdl(border);
    SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
    SDL_RenderFillRectF(renderer_, &box);
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, b.a);
    SDL_RenderDrawRectF(renderer_, &box);
    RenderedText rendered = text_.Render(label, pixelSize, wrapWidth, TextAlignment::Center);
    if (!rendered.texture) return;
    const float w = static_cast<float>(rendered.width), h = static_cast<float>(rendered.height);
    const SDL_FRect target{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    Tint(rendered.texture, ink);
    SDL_RenderCopyF(renderer_, rendered.texture, nullptr, &target);
}

}  // namespace plimble
