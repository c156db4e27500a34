#pragma once
// Draws what the player sees of a World on an SDL renderer: the frame's draw list back to
// front (the world's sprites and particle bursts through the main camera, then the UI; see
// DrawList.h, whose order the touches follow too), each item cut to its clip; then what the ad
// SDK has on screen (placeholder banners, a full-screen test interstitial over everything) and
// the on-screen notice. The same code draws the window
// and the screenshots. Lent as the World's picture preparer (Pictures()), it decodes the
// pictures of a scene being loaded before the scene is drawn.
//
// A frame like the last one drawn may be left undrawn (DrawChanged). An opaque picture is drawn
// without blending, and one over the whole target spares the clear (OpaqueArt.h).
//
// A sprite whose transform keeps it a rectangle (moved, scaled, turned about z, mirrored by a
// half turn) is one texture copy; only a sheared or foreshortened one is drawn as geometry,
// which the software renderer draws many times slower.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdl/OpaqueArt.h"
#include "sdl/TextRenderer.h"
#include "sdl/TextureCache.h"
#include "platform/core/Math.h"
#include "platform/view/DrawList.h"

namespace plimble {

class Camera;
class Image;
class ParticleBurst;
class ScreenNotice;
class SpriteRenderer;
class Text;
class World;

// How the last frame was drawn (tests and benchmarks read it).
struct DrawStats {
    int sprites = 0;    // world sprites drawn
    int mirrored = 0;   // of those, mirrored (plain copies of the mirrored picture)
    int turned = 0;     // of those, copies turned on screen
    int geometry = 0;   // of those, drawn as geometry
    int particles = 0;
    int uiElements = 0;  // images and texts
    int banners = 0;
    int interstitials = 0;  // full-screen ads
};

// A point of the target in SDL's pixels: origin at the top left.
struct ScreenPoint {
    float x, y;
};
// A picture's bottom-left, bottom-right, top-left and top-right corners.
using ScreenCorners = std::array<ScreenPoint, 4>;

class SceneRenderer {
public:
    // `bakedFolders` hold the art's PNGs by sprite name; `fontFile` is the UI font. The
    // renderer must outlive this object.
    SceneRenderer(SDL_Renderer* renderer, std::vector<std::string> bakedFolders, std::string fontFile);

    // Draws a whole frame on the renderer's target, whose size must be the World's screen size
    // (Input): the camera and the UI lay out by it. `notice` may be null.
    void Draw(World& world, ScreenNotice* notice = nullptr);
    // The same, unless the frame shows just what the last one drawn showed (FrameSignature.h):
    // whether it drew. A still screen is then neither drawn nor presented again.
    [[nodiscard]] bool DrawChanged(World& world, ScreenNotice* notice = nullptr);
    // The next DrawChanged draws: the target's pixels were lost, or are to be read.
    void Invalidate() { drawnSignature_.reset(); }
    // Whether the last frame drawn left out art that is still being drawn (it is drawn again
    // next frame, whatever changed).
    [[nodiscard]] bool IsMissingArt() const { return textures_.LeftOutArt(); }

    [[nodiscard]] const DrawStats& Stats() const { return stats_; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    [[nodiscard]] PicturePreparer& Pictures() { return textures_; }
    // The art is drawn by `rasteriser` (which must outlive the renderer) instead of read baked.
    void RasteriseArtWith(ArtRasteriser* rasteriser) { textures_.RasteriseWith(rasteriser); }

private:
    // Sizes the frame and builds its list; the frame's signature.
    uint64_t Prepare(World& world, ScreenNotice* notice);
    void DrawPrepared(World& world, uint64_t signature);
    // Whether the list's first item is an opaque picture over the whole target, so that nothing
    // needs clearing under it.
    bool IsCoveredByFirstItem();
    // World items only with a camera.
    void DrawItems(const Camera* camera);
    void DrawSprite(const SpriteRenderer& renderer, const Camera& camera);
    void DrawSheared(const SpriteRenderer& renderer, const SpritePicture& picture, const ScreenCorners& corners);
    void DrawParticles(const ParticleBurst& burst, const Camera& camera);
    // `box` is the element's rectangle on the target; `scale` the canvas's pixels per reference pixel.
    void DrawImage(const Image& image, const SDL_FRect& box);
    void DrawText(const Text& text, const SDL_FRect& box, float scale);
    void DrawBanners(World& world);
    void DrawFullScreenAd(World& world);
    void DrawNotice(const std::string& text);
    // A filled box with a label in its middle (banner placeholders, the notice).
    void DrawLabelledBox(const SDL_FRect& box, Color fill, Color border, const std::string& label, Color ink, int pixelSize,
                         int wrapWidth);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextRenderer text_;
    OpaqueArt opaque_;
    DrawList list_;  // reused from frame to frame
    std::optional<std::string> notice_;      // the frame's
    std::optional<uint64_t> drawnSignature_;  // of the last frame drawn
    DrawStats stats_;
    int width_ = 0;   // pixels of the target
    int height_ = 0;
};

}  // namespace plimble
