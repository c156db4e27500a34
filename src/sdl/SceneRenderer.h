#pragma once
// Draws what the player sees of a World on an SDL renderer: the frame's draw list back to
// front (the world's sprites and particle bursts through the main camera, then the UI; see
// DrawList.h, whose order the touches follow too), each item cut to its clip; then what the ad
// SDK has on screen (placeholder banners, a full-screen test interstitial over everything) and
// the on-screen notice. The same code draws the window
// and the screenshots. Lent as the World's picture preparer (Pictures()), it decodes the
// pictures of a scene being loaded before the scene is drawn.
//
// A frame like the last one drawn may be left undrawn (DrawChanged). What opaque rows of later
// pictures hide is left out, a picture's empty rows too, and opaque rows are copied without
// blending (PictureRows.h, HiddenArea.h): a target covered by opaque pictures is not cleared.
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

#include "sdl/HiddenArea.h"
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
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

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
    // An item of the list as it is to be drawn.
    struct Planned;
    // Places the list's items and finds what of each is left to see. World items only with a camera.
    void PlanItems(const Camera* camera);
    void PlanSprite(Planned& plan, const Camera& camera);
    void PlanImage(Planned& plan);
    // Clears what no opaque picture covers.
    void ClearUncovered(const Camera* camera);
    void DrawItems(const Camera* camera);
    // In parts where part of it is hidden or opaque; `clip` tracks the clip set on the renderer.
    void DrawPlanned(const Planned& plan, std::optional<SDL_Rect>& clip);
    void SetClip(const std::optional<SDL_Rect>& wanted, std::optional<SDL_Rect>& clip);
    void DrawPicture(const Planned& plan, bool isBlended);
    void DrawSheared(const SpriteRenderer& renderer, const SpritePicture& picture, const ScreenCorners& corners);
    void DrawParticles(const ParticleBurst& burst, const Camera& camera);
    // `scale` is the canvas's pixels per reference pixel.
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
    bool isSoftware_ = false;  // SDL's software renderer: only copies at their own size are cut
    DrawList list_;  // reused from frame to frame
    std::vector<Planned> planned_;  // the list's items; reused
    HiddenArea hidden_;
    std::vector<SDL_Rect> shownParts_;  // what each cut item shows; reused
    std::optional<std::string> notice_;      // the frame's
    std::optional<uint64_t> drawnSignature_;  // of the last frame drawn
    DrawStats stats_;
    int width_ = 0;   // pixels of the target
    int height_ = 0;
};

}  // namespace plimble
