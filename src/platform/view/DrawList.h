#pragma once
// What one frame shows, in one order: the renderer draws it back to front and the pointer
// walks it front to back, so a touch reaches exactly what a child sees on top.
//
// World items first, through the main camera: sprites, playing particle bursts and 2D
// colliders, by sorting layer, then sorting order, then tree order (a collider takes the
// layer and order of the sprite renderer on its object, or the back of "Default" without
// one; a sprite and a collider on one object keep component order). Then the UI: the images
// and texts of each canvas that draws, canvases by sortingOrder (a later canvas in tree order
// on top of a tie), a canvas's elements in tree order. An element is drawn by the nearest
// canvas above it; a canvas inside a canvas draws its part on its own, so a disabled inner
// canvas hides its part though the outer one draws. An element needs an enabled UIRect with
// some area; its children do not. Sprites and particle bursts below a canvas are drawn with
// that canvas's elements in tree order, through the main camera, so an effect made on a
// button shows over it.
//
// An enabled ClipRect on an object clips whatever its descendants draw, world items included,
// to its UI rectangle (clips nest); outside the clip nothing of them is drawn or hit.
//
// The list points into the World: build it again once anything may have changed.

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace plimble {

class Camera;
class Component;
class SceneObject;
class World;

enum class DrawKind { Sprite, Particles, Collider, Image, Text };

struct DrawItem {
    DrawKind kind;
    Component* component;  // a SpriteRenderer, ParticleBurst, Collider2D, Image or Text
    Rect screenRect;             // UI items: the element on the screen (pixels, origin bottom left)
    float uiScale = 1;           // UI items: the canvas's screen pixels per reference pixel
    bool isClipped = false;
    Rect clip;                   // when clipped: screen pixels, on whole pixels, possibly empty
    int layer = 0;               // world items: sorting layer and order; UI items: canvas order
    int order = 0;

    [[nodiscard]] bool IsWorld() const { return kind <= DrawKind::Collider; }
    // Whether a point on the screen lies within the clip; never for an empty one.
    [[nodiscard]] bool ShowsAt(Vector2 screenPoint) const;
};

class DrawList {
public:
    enum class Contents { Everything, CollidersOnly };

    // Rebuilds the list from the World as it is now, with the World's main camera.
    void Build(World& world, Contents contents = Contents::Everything);

    // Back to front: the world items, then the UI items.
    [[nodiscard]] const std::vector<DrawItem>& Items() const { return items_; }
    [[nodiscard]] const Camera* MainCamera() const { return camera_; }

    // The object of the front-most item a touch at this screen point reaches: a UI image or
    // text that takes the pointer, then a collider (only with a camera, which draws the
    // world). Items of `lookPast` and its descendants are passed over. nullptr when none.
    [[nodiscard]] SceneObject* HitTest(Vector2 screenPoint, const SceneObject* lookPast = nullptr) const;
    // The same, passing over every object that `accepts` refuses.
    [[nodiscard]] SceneObject* HitTest(Vector2 screenPoint, const SceneObject* lookPast,
                                       const std::function<bool(SceneObject&)>& accepts) const;

private:
    struct CanvasEntry {
        int sortingOrder;
        bool draws;
        float scale;
    };
    // An object to visit with what it inherits: the rectangle it lays out in, the canvas above
    // it and the clip of the clips above it.
    struct Frame {
        const SceneObject* object;
        Rect layout;
        int canvas;
        bool isClipped;
        Rect clip;
    };

    struct SortKey {
        uint64_t key;    // layer, then order
        uint32_t place;  // in the list as collected
    };
    struct Bucket {
        uint64_t key;
        uint32_t start;  // items of the key while counting; then where the next one goes
    };
    // What the list makes of a component, found once per type, not by casts on every frame.
    enum class Role { None, Sprite, Collider, Particles, Canvas, Rect, Clip, Image, Text };
    // A sprite or particle burst, in the world or, under a drawing canvas, with its elements.
    void AddWorldDrawing(DrawItem item, int canvas);
    Role RoleOf(const Component& component);
    // By layer and order, keeping tree order among equals.
    void SortByKey(std::vector<DrawItem>& items);

    std::vector<DrawItem> items_;
    std::vector<DrawItem> uiItems_;
    std::vector<DrawItem> sorted_;
    std::vector<SortKey> keys_;
    std::vector<Bucket> buckets_;
    std::vector<std::pair<const std::type_info*, Role>> roles_;
    std::vector<CanvasEntry> canvases_;
    std::vector<Frame> stack_;
    const Camera* camera_ = nullptr;
};

}  // namespace plimble
