#include "sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sdl/FrameSignature.h"
#include "sdl/ScreenNotice.h"
#include "platform/scene/SceneManager.h"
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

// Where a sprite lands on the target, and how it is drawn there.
struct SpritePlacement {
    ScreenCorners corners;
    bool isSheared = false;  // drawn as geometry
    bool isMirrored = false;
    bool isTurned = false;
    float degrees = 0;       // the turn of an unsheared copy
    SDL_FRect target{};      // an unsheared copy's rectangle before its turn
    SDL_Point pixels{};      // its size in whole pixels
};

// Nothing when the sprite is not drawn (off the target, outside the camera's depth, too thin).
std::optional<SpritePlacement> PlaceSprite(const SpriteRenderer& renderer, const Camera& camera, int targetWidth, int targetHeight) {
    const Sprite& sprite = *renderer.sprite;
    if (renderer.color.a <= 0) return std::nullopt;
    const Transform& t = renderer.GetTransform();
    const Vector2 size = sprite.WorldSize();
    const Vector2 min{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};

    // The picture's bottom-left, bottom-right and top-left corners on the target.
    const Vector3 bottomLeft = camera.WorldToScreenPoint(t.TransformPoint(min));
    if (bottomLeft.z < camera.nearClipPlane || bottomLeft.z > camera.farClipPlane) return std::nullopt;
    const ScreenPoint p0 = ToTarget(bottomLeft, targetHeight);
    const ScreenPoint p1 = ToTarget(camera.WorldToScreenPoint(t.TransformPoint(Vector2{min.x + size.x, min.y})), targetHeight);
    const ScreenPoint p2 = ToTarget(camera.WorldToScreenPoint(t.TransformPoint(Vector2{min.x, min.y + size.y})), targetHeight);
    const Vector2 ax{p1.x - p0.x, p1.y - p0.y};  // the picture's x axis, its full width
    const Vector2 ay{p2.x - p0.x, p2.y - p0.y};  // its y axis, full height
    const ScreenPoint p3{p0.x + ax.x + ay.x, p0.y + ax.y + ay.y};
    SpritePlacement placed;
    placed.corners = {p0, p1, p2, p3};
    if (IsOffTarget(placed.corners, targetWidth, targetHeight)) return std::nullopt;
    const float width = ax.Length(), height = ay.Length();
    if (width < kMinPixels || height < kMinPixels) return std::nullopt;

    const float cosine = (ax.x * ay.x + ax.y * ay.y) / (width * height);
    if (std::abs(cosine) > kRectangleCosine) {
        placed.isSheared = true;
        return placed;
    }

    // Unmirrored, the y axis is the x axis turned a quarter anticlockwise on screen (SDL's y
    // points down, so their cross product is negative); a positive one is a mirror image: the
    // mirrored picture turned by the angle of the flipped x axis.
    placed.isMirrored = ax.x * ay.y - ax.y * ay.x > 0;
    const Vector2 across = placed.isMirrored ? Vector2{-ax.x, -ax.y} : ax;
    placed.degrees = std::atan2(across.y, across.x) * kRadToDeg;
    const float cx = p0.x + (ax.x + ay.x) / 2, cy = p0.y + (ax.y + ay.y) / 2;
    placed.isTurned = std::abs(placed.degrees) >= kNoTurnDegrees;
    // An unturned copy lies on whole pixels: the picture is then drawn at its own size, or at
    // one the software renderer scaled once, which keeps it crisp and fast.
    SDL_FRect target{cx - width / 2, cy - height / 2, width, height};
    if (!placed.isTurned) {
        const float left = std::round(target.x), top = std::round(target.y);
        target = {left, top, std::round(target.x + target.w) - left, std::round(target.y + target.h) - top};
    }
    placed.target = target;
    placed.pixels = {static_cast<int>(std::lround(target.w)), static_cast<int>(std::lround(target.h))};
    return placed;
}

}  // namespace

struct SceneRenderer::Planned {
    const DrawItem* item = nullptr;
    std::optional<SpritePlacement> placed;  // a sprite's
    SpritePicture picture;
    SDL_FRect box{};                  // an image's rectangle on the target
    Color tint{1, 1, 1, 1};
    std::optional<SDL_Rect> clip;     // the item's own, in the target's pixels
    SDL_Rect whole{0, 0, 0, 0};       // the pixels a copy covers, empty rows and all
    SDL_Rect bounds{0, 0, 0, 0};      // the pixels its drawing may change
    SDL_Rect opaque{0, 0, 0, 0};      // the pixels it leaves opaque
    SDL_Rect shown{0, 0, 0, 0};       // the box of what of `bounds` no later item hides
    size_t firstPart = 0, partCount = 0;  // a cut item's shown parts, in shownParts_
    bool isCut = false;               // drawing a part by a clip gives that part's pixels
    bool isDrawn = false;
};

namespace {

// The target's rows [top, bottom) that a picture's rows [from, to) land on, drawn from `source`
// to rows starting at `y` of height `h`; widened by a pixel each way unless copied at its size.
std::pair<int, int> RowsOnTarget(int from, int to, const SDL_Rect& source, float y, float h, bool isOwnSize, bool isWidened) {
    from = std::max(from, source.y);
    to = std::min(to, source.y + source.h);
    if (to <= from) return {0, 0};
    const float scale = h / static_cast<float>(source.h);
    const float top = y + static_cast<float>(from - source.y) * scale, bottom = y + static_cast<float>(to - source.y) * scale;
    if (isOwnSize) return {static_cast<int>(std::lround(top)), static_cast<int>(std::lround(bottom))};
    const int margin = isWidened ? 1 : -1;
    return {static_cast<int>(isWidened ? std::floor(top) : std::ceil(top)) - margin,
            static_cast<int>(isWidened ? std::ceil(bottom) : std::floor(bottom)) + margin};
}

bool IsWhole(float v) { return v == std::round(v); }

// What a picture drawn unturned to `target` may change and what it leaves opaque.
void PlaceRows(const SpritePicture& picture, const SDL_FRect& target, bool isOwnSize, bool isOpaqueTint, SDL_Rect& whole,
               SDL_Rect& bounds, SDL_Rect& opaque) {
    const PictureRows& rows = picture.rows;
    const auto [top, bottom] = RowsOnTarget(rows.shownTop, rows.shownBottom, picture.source, target.y, target.h, isOwnSize, true);
    const int margin = isOwnSize ? 0 : 1;
    const int left = static_cast<int>(std::floor(target.x)) - margin, right = static_cast<int>(std::ceil(target.x + target.w)) + margin;
    const int wholeTop = static_cast<int>(std::floor(target.y)) - margin;
    whole = {left, wholeTop, right - left, static_cast<int>(std::ceil(target.y + target.h)) + margin - wholeTop};
    bounds = {left, top, right - left, bottom - top};
    if (!isOpaqueTint || rows.opaqueBottom <= rows.opaqueTop) return;
    const auto [opaqueTop, opaqueBottom] =
        RowsOnTarget(rows.opaqueTop, rows.opaqueBottom, picture.source, target.y, target.h, isOwnSize, false);
    const int inLeft = static_cast<int>(std::ceil(target.x)) + margin, inRight = static_cast<int>(std::floor(target.x + target.w)) - margin;
    opaque = {inLeft, opaqueTop, std::max(0, inRight - inLeft), std::max(0, opaqueBottom - opaqueTop)};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, std::string fontFile)
    : renderer_(renderer), textures_(renderer, std::move(bakedFolders)), text_(renderer, std::move(fontFile)) {
    SDL_RendererInfo info{};
    isSoftware_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(World& world, ScreenNotice* notice) {
    const uint64_t signature = Prepare(world, notice);
    DrawPrepared(world, signature);
}

bool SceneRenderer::DrawChanged(World& world, ScreenNotice* notice) {
    const uint64_t signature = Prepare(world, notice);
    if (drawnSignature_ == signature) {
        // A scene being loaded still gets its pictures made while the screen stands still.
        if (world.Scenes().IsLoading()) textures_.EndFrame();
        return false;
    }
    DrawPrepared(world, signature);
    return true;
}

uint64_t SceneRenderer::Prepare(World& world, ScreenNotice* notice) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    list_.Build(world);
    notice_ = notice ? notice->TextAt(world.Time()) : std::nullopt;
    return FrameSignature::Of(list_, width_, height_, world.GetServices().ads.get(), notice_);
}

void SceneRenderer::DrawPrepared(World& world, uint64_t signature) {
    stats_ = {};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Camera* camera = list_.MainCamera();
    PlanItems(camera);
    ClearUncovered(camera);
    DrawItems(camera);

    DrawBanners(world);
    DrawFullScreenAd(world);
    if (notice_) DrawNotice(*notice_);
    drawnSignature_ = signature;

    // Batched drawing reaches the target here, so a software target can be read at once.
    SDL_RenderFlush(renderer_);
    textures_.EndFrame();
    text_.EndFrame();
    if (textures_.LeftOutArt()) drawnSignature_.reset();
}

void SceneRenderer::PlanItems(const Camera* camera) {
    const SDL_Rect target{0, 0, width_, height_};
    planned_.clear();
    for (const DrawItem& item : list_.Items()) {
        Planned& plan = planned_.emplace_back();
        plan.item = &item;
        if ((item.IsWorld() && !camera) || item.kind == DrawKind::Collider) continue;
        if (item.isClipped) {
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;
            const SDL_FRect box = ToTarget(item.clip, height_);
            plan.clip = SDL_Rect{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w), static_cast<int>(box.h)};
        }
        plan.isDrawn = true;
        plan.bounds = target;  // particles and texts: anywhere
        if (item.kind == DrawKind::Sprite) PlanSprite(plan, *camera);
        if (item.kind == DrawKind::Image) PlanImage(plan);
        if (!plan.isDrawn) continue;
        const SDL_Rect within = plan.clip ? Intersection(*plan.clip, target) : target;
        plan.bounds = Intersection(plan.bounds, within);
        plan.whole = Intersection(plan.whole, within);
        plan.opaque = Intersection(plan.opaque, plan.bounds);
    }
    // Back to front: what the items after each hide of it.
    hidden_.Clear();
    shownParts_.clear();
    for (auto plan = planned_.rbegin(); plan != planned_.rend(); ++plan) {
        if (!plan->isDrawn) continue;
        plan->shown = hidden_.Shown(plan->bounds);
        if (plan->isCut) {
            plan->firstPart = shownParts_.size();
            hidden_.AddShownParts(plan->bounds, shownParts_);
            plan->partCount = shownParts_.size() - plan->firstPart;
        }
        hidden_.Hide(plan->opaque);
    }
}

void SceneRenderer::PlanSprite(Planned& plan, const Camera& camera) {
    const auto& renderer = static_cast<const SpriteRenderer&>(*plan.item->component);
    plan.placed = PlaceSprite(renderer, camera, width_, height_);
    if (!plan.placed) {
        plan.isDrawn = false;
        return;
    }
    const SpritePlacement& placed = *plan.placed;
    const Sprite& sprite = *renderer.sprite;
    plan.tint = renderer.color;
    plan.picture = placed.isSheared ? textures_.Get(sprite) : textures_.Get(sprite, placed.isMirrored, placed.pixels);
    if (!plan.picture.texture) {
        plan.isDrawn = false;
        return;
    }
    ++stats_.sprites;
    if (placed.isSheared) ++stats_.geometry;
    else if (placed.isMirrored) ++stats_.mirrored;
    if (placed.isTurned && !placed.isSheared) ++stats_.turned;
    if (placed.isSheared || placed.isTurned) {
        float minX = placed.corners[0].x, maxX = minX, minY = placed.corners[0].y, maxY = minY;
        for (const ScreenPoint& p : placed.corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const int left = static_cast<int>(std::floor(minX)) - 1, top = static_cast<int>(std::floor(minY)) - 1;
        plan.bounds = {left, top, static_cast<int>(std::ceil(maxX)) + 1 - left, static_cast<int>(std::ceil(maxY)) + 1 - top};
        return;
    }
    const SDL_Rect& source = plan.picture.source;
    const bool isOwnSize = placed.target.w == static_cast<float>(source.w) && placed.target.h == static_cast<float>(source.h);
    plan.isCut = isOwnSize || !isSoftware_;
    PlaceRows(plan.picture, placed.target, isOwnSize, renderer.color.a >= 1, plan.whole, plan.bounds, plan.opaque);
}

void SceneRenderer::PlanImage(Planned& plan) {
    const auto& image = static_cast<const Image&>(*plan.item->component);
    plan.box = ToTarget(plan.item->screenRect, height_);
    plan.tint = image.color;
    if (image.color.a <= 0) {
        plan.isDrawn = false;
        return;
    }
    if (!image.sprite) return;
    const SDL_Point pixels{static_cast<int>(std::lround(plan.box.w)), static_cast<int>(std::lround(plan.box.h))};
    plan.picture = textures_.Get(*image.sprite, false, pixels);
    if (!plan.picture.texture) {
        plan.isDrawn = false;
        return;
    }
    const SDL_FRect& box = plan.box;
    const SDL_Rect& source = plan.picture.source;
    const bool isOwnSize = IsWhole(box.x) && IsWhole(box.y) && box.w == static_cast<float>(source.w) && box.h == static_cast<float>(source.h);
    plan.isCut = isOwnSize || !isSoftware_;
    PlaceRows(plan.picture, box, isOwnSize, image.color.a >= 1, plan.whole, plan.bounds, plan.opaque);
}

void SceneRenderer::ClearUncovered(const Camera* camera) {
    const SDL_Rect uncovered = hidden_.Shown({0, 0, width_, height_});
    if (IsEmpty(uncovered)) return;
    const SDL_Color background = camera ? ToSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    if (!isSoftware_ || (uncovered.w == width_ && uncovered.h == height_)) {
        SDL_RenderClear(renderer_);
        return;
    }
    // In software only the part left uncovered: filled unblended, it is what a clear leaves.
    const SDL_FRect box{static_cast<float>(uncovered.x), static_cast<float>(uncovered.y), static_cast<float>(uncovered.w),
                        static_cast<float>(uncovered.h)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &box);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawItems(const Camera* camera) {
    std::optional<SDL_Rect> clip;  // the clip set on the renderer
    for (const Planned& plan : planned_) {
        if (!plan.isDrawn || IsEmpty(plan.shown)) continue;
        const DrawItem& item = *plan.item;
        switch (item.kind) {
            case DrawKind::Sprite:
            case DrawKind::Image: DrawPlanned(plan, clip); break;
            case DrawKind::Particles:
                SetClip(plan.clip, clip);
                DrawParticles(static_cast<const ParticleBurst&>(*item.component), *camera);
                break;
            case DrawKind::Text:
                SetClip(plan.clip, clip);
                DrawText(static_cast<const Text&>(*item.component), ToTarget(item.screenRect, height_), item.uiScale);
                break;
            case DrawKind::Collider: break;
        }
    }
    SetClip(std::nullopt, clip);
}

void SceneRenderer::SetClip(const std::optional<SDL_Rect>& wanted, std::optional<SDL_Rect>& clip) {
    if (wanted.has_value() == clip.has_value() && (!wanted || SDL_RectEquals(&*wanted, &*clip))) return;
    SDL_RenderSetClipRect(renderer_, wanted ? &*wanted : nullptr);
    clip = wanted;
}

void SceneRenderer::DrawPlanned(const Planned& plan, std::optional<SDL_Rect>& clip) {
    if (!plan.isCut || (IsEmpty(Intersection(plan.opaque, plan.shown)) && SDL_RectEquals(&plan.shown, &plan.whole))) {
        SetClip(plan.clip, clip);
        DrawPicture(plan, true);
        return;
    }
    // Each part shown: what it leaves opaque copied as it is, the rest blended, each through
    // its clip. A background under opaque bands is drawn only where they leave it uncovered.
    for (size_t part = plan.firstPart; part < plan.firstPart + plan.partCount; ++part) {
        const SDL_Rect& shown = shownParts_[part];
        const SDL_Rect opaque = Intersection(plan.opaque, shown);
        SDL_Rect blended[4];
        const int count = Subtract(shown, opaque, blended);
        if (!IsEmpty(opaque)) {
            SetClip(opaque, clip);
            DrawPicture(plan, false);
        }
        for (int i = 0; i < count; ++i) {
            SetClip(blended[i], clip);
            DrawPicture(plan, true);
        }
    }
}

void SceneRenderer::DrawPicture(const Planned& plan, bool isBlended) {
    const SpritePicture& picture = plan.picture;
    if (plan.item->kind == DrawKind::Image) {
        if (!picture.texture) {
            const SDL_Color c = ToSdl(plan.tint);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &plan.box);
        } else {
            Tint(picture.texture, plan.tint);
            if (!isBlended) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer_, picture.texture, &picture.source, &plan.box);
            if (!isBlended) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        }
        ++stats_.uiElements;
        return;
    }
    const SpritePlacement& placed = *plan.placed;
    if (placed.isSheared) {
        DrawSheared(static_cast<const SpriteRenderer&>(*plan.item->component), picture, placed.corners);
        return;
    }
    Tint(picture.texture, plan.tint);
    if (placed.isTurned) {
        SDL_RenderCopyExF(renderer_, picture.texture, &picture.source, &placed.target, placed.degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    // Opaque pixels hide what is under them: copied without blending, they come out the same,
    // several times faster in software.
    const Color& c = plan.tint;
    if (!isBlended && picture.opaqueRows && c.r >= 1 && c.g >= 1 && c.b >= 1) {
        // The clip keeps the copy to the opaque rows, which lie on the target as in the picture.
        const SDL_FRect rows{placed.target.x, placed.target.y + static_cast<float>(picture.rows.opaqueTop - picture.source.y),
                             static_cast<float>(picture.source.w), static_cast<float>(picture.rows.opaqueBottom - picture.rows.opaqueTop)};
        const SDL_Rect from{picture.source.x, 0, picture.source.w, picture.rows.opaqueBottom - picture.rows.opaqueTop};
        SDL_RenderCopyF(renderer_, picture.opaqueRows, &from, &rows);
        return;
    }
    if (!isBlended) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, picture.texture, &picture.source, &placed.target);
    if (!isBlended) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawSheared(const SpriteRenderer& renderer, const SpritePicture& picture, const ScreenCorners& corners) {
    if (!picture.texture) return;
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
    for (const BannerOnScreen& banner : ads->BannersOnScreen()) {
        const Rect place = BannerRect(banner, width_, height_);
        const float w = place.width, h = place.height;
        const SDL_FRect box{place.x, static_cast<float>(height_) - place.y - h, w, h};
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
