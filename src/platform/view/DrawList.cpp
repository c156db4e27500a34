/*
 * Flattens the scene tree into one list ordered from back to front, and answers hit tests by
 * walking that list from its end. Build goes down the tree once, working out layouts and clips on
 * the way, and gathers world items and canvas items apart; each set is sorted, then the canvas
 * items are appended so that they lie over the world. HitTest uses the items and camera kept by
 * the last Build. The items hold plain component pointers, so the list must be built again before
 * use once a listed component is destroyed.
 */
#include "platform/view/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace plimble {

namespace {

constexpr int kNoCanvas = -1;

// A name with a negative index counts as the Default layer.
int LayerOf(const std::string& name) {
    const int index = SortingLayerIndex(name);
    return index >= 0 ? index : SortingLayerIndex("Default");
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of 0, never a negative one, and ShowsAt then accepts
    // no point.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

// A clip lies on whole pixels, so that what is cut off on screen and what a touch reaches
// agree to the pixel.
Rect OnWholePixels(const Rect& r) {
    // Edges are rounded, not the size, so clips that share an edge stay flush: x 10.4 with width
    // 5.3 runs from 10 to 16, a width of 6.
    const float left = std::round(r.x), bottom = std::round(r.y);
    return {left, bottom, std::round(r.x + r.width) - left, std::round(r.y + r.height) - bottom};
}

// The casts rely on Build pairing each kind with a component of that type.
bool TakesPointer(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Image: return static_cast<const Image*>(item.component)->raycastTarget;
        case DrawKind::Text: return static_cast<const Text*>(item.component)->raycastTarget;
        default: return false;
    }
}

}  // namespace

// Left and bottom edges count as inside, right and top as outside, so a point on the edge between
// two adjoining clips shows in just one.
bool DrawItem::ShowsAt(Vector2 p) const {
    if (!isClipped) return true;
    return p.x >= clip.x && p.x < clip.x + clip.width && p.y >= clip.y && p.y < clip.y + clip.height;
}

void DrawList::Build(World& world, Contents contents) {
    items_.clear();
    uiItems_.clear();
    canvases_.clear();
    camera_ = Camera::Main(world);
    const bool wantsAll = contents == Contents::Everything;
    const Input& input = world.GetInput();
    const Rect screen{0, 0, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};

    // Depth first in tree order without recursion, however deep the tree.
    const auto& roots = world.Roots();
    // Pushed last to first, so that the first root is popped first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack_.push_back({it->get(), screen, kNoCanvas, false, {}});
    while (!stack_.empty()) {
        // A copy, since pop_back ends the element. Its object is the one visited now; its layout,
        // canvas and clip are those handed down from above.
        const Frame parent = stack_.back();
        stack_.pop_back();
        const SceneObject& object = *parent.object;
        // The children are not pushed either, so the whole subtree is left out.
        if (!object.ActiveInHierarchy()) continue;

        // Starts as a copy, so an object with no canvas, rectangle or clip hands down what it was
        // given.
        Frame self = parent;
        const size_t firstItem = items_.size();
        const SpriteRenderer* drawer = nullptr;  // the first sprite renderer, whose key the colliders take
        const Canvas* firstCanvas = nullptr;
        const Canvas* drawingCanvas = nullptr;
        const UIRect* rect = nullptr;
        bool clips = false;
        for (const auto& component : object.Components()) {
            Component* c = component.get();
            if (!c->IsAlive()) continue;
            switch (RoleOf(*c)) {
                case Role::Sprite: {
                    auto* sprite = static_cast<SpriteRenderer*>(c);
                    // Taken even when disabled or without a sprite, since it serves here only as
                    // the colliders' sort key.
                    if (!drawer) drawer = sprite;
                    if (wantsAll && sprite->IsActiveAndEnabled() && sprite->sprite)
                        AddWorldDrawing({DrawKind::Sprite, sprite, {}, 1, parent.isClipped, parent.clip,
                                         sprite->SortingLayerIndex(), sprite->sortingOrder},
                                        parent.canvas);
                    break;
                }
                case Role::Collider:
                    // Layer and order are filled in after this loop, because the sprite renderer
                    // may stand later in the component list.
                    if (c->IsActiveAndEnabled()) items_.push_back({DrawKind::Collider, c, {}, 1, parent.isClipped, parent.clip});
                    break;
                case Role::Particles: {
                    auto* burst = static_cast<ParticleBurst*>(c);
                    if (wantsAll && burst->IsActiveAndEnabled() && burst->IsPlaying())
                        AddWorldDrawing({DrawKind::Particles, burst, {}, 1, parent.isClipped, parent.clip,
                                         LayerOf(burst->sortingLayerName), burst->sortingOrder},
                                        parent.canvas);
                    break;
                }
                case Role::Canvas:
                    // The first canvas lays out the subtree even when disabled, while the first
                    // enabled one draws it. If none is enabled, layout goes on but nothing under
                    // it is drawn.
                    if (!firstCanvas) firstCanvas = static_cast<Canvas*>(c);
                    if (!drawingCanvas && c->IsActiveAndEnabled()) drawingCanvas = static_cast<Canvas*>(c);
                    break;
                case Role::Rect:
                    if (!rect) rect = static_cast<UIRect*>(c);
                    break;
                case Role::Clip: clips = clips || c->IsActiveAndEnabled(); break;
                case Role::Image:
                case Role::Text:
                case Role::None: break;
            }
        }
        // Colliders sort with their object's sprite, so a tap meets what is seen on top. Without a
        // sprite renderer they go to the back of the Default layer.
        for (size_t i = firstItem; i < items_.size(); ++i) {
            if (items_[i].kind != DrawKind::Collider) continue;
            items_[i].layer = drawer ? drawer->SortingLayerIndex() : SortingLayerIndex("Default");
            items_[i].order = drawer ? drawer->sortingOrder : std::numeric_limits<int>::min();
        }

        // Otherwise only colliders are wanted, so no layout, canvas or clip is worked out and the
        // items stay unclipped.
        if (wantsAll) {
            if (firstCanvas) {
                // A canvas lays out over the whole screen and draws its part itself, or hides it.
                canvases_.push_back({drawingCanvas ? drawingCanvas->sortingOrder : 0, drawingCanvas != nullptr,
                                     firstCanvas->ScaleFactor()});
                // This index also serves as the sort order of the canvas's items, so of two
                // canvases with equal sortingOrder the later in the tree lies on top.
                self.canvas = static_cast<int>(canvases_.size()) - 1;
                self.layout = firstCanvas->ScreenRect();
            } else if (rect) {
                // Outside a canvas, reference pixels count as screen pixels.
                const float scale = parent.canvas == kNoCanvas ? 1.0f : canvases_[parent.canvas].scale;
                self.layout = rect->ScreenRectIn(parent.layout, scale);
                if (parent.canvas != kNoCanvas && canvases_[parent.canvas].draws && rect->IsActiveAndEnabled() &&
                    self.layout.width > 0 && self.layout.height > 0) {
                    // A second pass, because the layout needs the UIRect, which may stand after
                    // the Image in the component list.
                    for (const auto& component : object.Components()) {
                        Component* c = component.get();
                        if (!c->IsActiveAndEnabled()) continue;
                        const Role role = RoleOf(*c);
                        if (role != Role::Image && role != Role::Text) continue;
                        const DrawKind kind = role == Role::Image ? DrawKind::Image : DrawKind::Text;
                        uiItems_.push_back({kind, c, self.layout, scale, parent.isClipped, parent.clip,
                                            canvases_[parent.canvas].sortingOrder, parent.canvas});
                    }
                }
            }
            // Must follow the adding of this object's own items, which carry parent.clip; the new
            // clip goes only to the children. A nested clip can shrink the area but not widen it.
            if (clips) {
                const Rect own = OnWholePixels(self.layout);
                self.clip = parent.isClipped ? Intersect(parent.clip, own) : own;
                self.isClipped = true;
            }
        }

        // Pushed last to first, so each child's whole subtree is visited before the next sibling.
        // The sorts below depend on this order to settle equal keys.
        for (size_t i = object.ChildCount(); i-- > 0;) {
            self.object = object.Child(i);
            stack_.push_back(self);
        }
    }

    // The two lists are sorted apart because layer means a sorting layer in the first and a
    // canvas's sortingOrder in the second, which cannot be compared.
    SortByKey(items_);
    SortByKey(uiItems_);
    items_.insert(items_.end(), uiItems_.begin(), uiItems_.end());
}

void DrawList::AddWorldDrawing(DrawItem item, int canvas) {
    if (canvas == kNoCanvas) {
        items_.push_back(item);
        return;
    }
    // Under a canvas (a spark on a tapped button): drawn with that canvas's elements, in tree
    // order, so it shows over the button it belongs to; hidden with the canvas.
    if (!canvases_[static_cast<size_t>(canvas)].draws) return;
    // Replaces the drawing's own layer and order, which mean nothing among canvas elements.
    item.layer = canvases_[static_cast<size_t>(canvas)].sortingOrder;
    item.order = canvas;
    uiItems_.push_back(item);
}

// The casts run once for a concrete type and roles_ remembers the answer. Subclasses get the role
// of their base, and a type that fits several takes the first match.
DrawList::Role DrawList::RoleOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, role] : roles_)
        if (known == type) return role;
    Role role = Role::None;
    if (dynamic_cast<const SpriteRenderer*>(&component)) role = Role::Sprite;
    else if (dynamic_cast<const Collider2D*>(&component)) role = Role::Collider;
    else if (dynamic_cast<const ParticleBurst*>(&component)) role = Role::Particles;
    else if (dynamic_cast<const Canvas*>(&component)) role = Role::Canvas;
    else if (dynamic_cast<const UIRect*>(&component)) role = Role::Rect;
    else if (dynamic_cast<const ClipRect*>(&component)) role = Role::Clip;
    else if (dynamic_cast<const Image*>(&component)) role = Role::Image;
    else if (dynamic_cast<const Text*>(&component)) role = Role::Text;
    roles_.emplace_back(type, role);
    return role;
}

void DrawList::SortByKey(std::vector<DrawItem>& items) {
    // Layer and order in one number that sorts as the pair does.
    const auto keyOf = [](const DrawItem& item) {
        // Flipping the top bit makes signed values sort correctly as unsigned ones: -1 becomes
        // 0x7FFFFFFF and 0 becomes 0x80000000.
        const auto biased = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ 0x80000000u); };
        return biased(item.layer) << 32 | biased(item.order);
    };
    // A scene uses few distinct keys: count the items of each and place every item once, in
    // tree order within its key. With many keys, a stable sort of the keys does the same.
    constexpr size_t kMaxBuckets = 64;
    buckets_.clear();
    bool isSorted = true;
    uint64_t previous = 0;
    // Stops once a 65th distinct key turns up; the counts are then incomplete and must not be
    // used.
    for (size_t i = 0; i < items.size() && buckets_.size() <= kMaxBuckets; ++i) {
        const uint64_t key = keyOf(items[i]);
        isSorted = isSorted && (i == 0 || previous <= key);
        previous = key;
        auto at = std::lower_bound(buckets_.begin(), buckets_.end(), key,
                                   [](const Bucket& bucket, uint64_t k) { return bucket.key < k; });
        if (at == buckets_.end() || at->key != key) at = buckets_.insert(at, {key, 0});
        // Holds a count for now; it becomes a position below.
        ++at->start;
    }
    // isSorted speaks for the whole list only if the loop reached its end, hence the second test.
    if (isSorted && buckets_.size() <= kMaxBuckets) return;
    sorted_.resize(items.size());
    if (buckets_.size() <= kMaxBuckets) {
        uint32_t start = 0;
        // Turns counts into first positions: 3, 2, 4 become 0, 3, 5.
        for (Bucket& bucket : buckets_) start += std::exchange(bucket.start, start);
        for (DrawItem& item : items) {
            const uint64_t key = keyOf(item);
            auto at = std::lower_bound(buckets_.begin(), buckets_.end(), key,
                                       [](const Bucket& bucket, uint64_t k) { return bucket.key < k; });
            // Moving the position on after each item keeps equal keys in tree order.
            sorted_[at->start++] = item;
        }
    } else {
        keys_.clear();
        for (size_t i = 0; i < items.size(); ++i) keys_.push_back({keyOf(items[i]), static_cast<uint32_t>(i)});
        // Must be stable for the same reason. Sorting the small keys means each item is copied
        // only once, into its final place.
        std::stable_sort(keys_.begin(), keys_.end(), [](const SortKey& x, const SortKey& y) { return x.key < y.key; });
        for (size_t i = 0; i < keys_.size(); ++i) sorted_[i] = items[keys_[i].place];
    }
    // The old storage stays in sorted_ for the next call to reuse.
    items.swap(sorted_);
}

SceneObject* DrawList::HitTest(Vector2 screenPoint, const SceneObject* lookPast) const {
    return HitTest(screenPoint, lookPast, [](SceneObject&) { return true; });
}

SceneObject* DrawList::HitTest(Vector2 screenPoint, const SceneObject* lookPast,
                               const std::function<bool(SceneObject&)>& accepts) const {
    // Without a camera the placeholder point goes unused, since colliders are then skipped.
    const Vector2 worldPoint = camera_ ? camera_->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).XY() : Vector2{};
    // From the end, as the last drawn is on top. Sprites and particles are passed over: an object
    // drawn by a sprite is hit through its collider.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const DrawItem& item = *it;
        SceneObject& object = item.component->Object();
        if (!item.ShowsAt(screenPoint)) continue;
        // Skipping the object with its descendants lets the search find what lies beneath it.
        if (lookPast && (&object == lookPast || object.IsDescendantOf(*lookPast))) continue;
        if (item.kind == DrawKind::Collider) {
            // accepts is asked last, only about an object that is really hit; if it declines, the
            // search goes on to those behind.
            if (camera_ && static_cast<const Collider2D*>(item.component)->OverlapPoint(worldPoint) && accepts(object))
                return &object;
        } else if (TakesPointer(item) && item.screenRect.Contains(screenPoint) && accepts(object)) {
            return &object;
        }
    }
    return nullptr;
}

}  // namespace plimble
