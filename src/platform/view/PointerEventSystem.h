#pragma once
// Turns each frame's touches into pointer events on objects (see PointerEvents.h for the
// order). The hit test walks the frame's draw list front to back (DrawList.h), so a touch
// reaches the UI element or collider drawn on top, and nothing hidden or clipped away.
//
// Targets: press, release and tap go to the nearest object, from the hit upwards, with a
// handler of any of the three (the press target); the drag events to the nearest with a drag
// handler, found at the press; drop to the nearest drop handler under the pointer at let-go,
// looking past the dragged object and its descendants and past anything that takes no drop
// (a balloon drifting over a puzzle's shadow does not catch the piece); the drop event's hit
// is the object found;
// pointer exit to the nearest exit handler the pointer has entered. Each event goes to every
// enabled handler of its kind on its target, in component order, each checked just before
// its call. Only touches are read: the front end reports the mouse as the first touch.

#include <map>

#include "platform/input/PointerEvents.h"
#include "platform/view/DrawList.h"

namespace plimble {

class World;
struct Touch;

class PointerEventSystem {
public:
    explicit PointerEventSystem(World& world);
    ~PointerEventSystem();
    // Runs once per frame after input is set, before the start phase.
    void Process();
    // The object a pointer at this screen point would hit now, or nullptr.
    [[nodiscard]] SceneObject* HitTest(Vector2 screenPoint) const;

private:
    // One finger that is down. Handles, not pointers: targets may go between frames.
    struct PointerState {
        Vector2 pressPosition;  // pixels
        Vector2 position;       // pixels, as of the last frame it was seen
        int clickCount = 1;
        Ref<SceneObject> pressed;  // press target
        Ref<SceneObject> dragged;  // drag target, found at the press; used once isDragging
        Ref<SceneObject> entered;  // pointer exit target the finger is over
        bool isDragging = false;
    };
    // The last press of a finger, for counting clicks.
    struct LastPress {
        Ref<SceneObject> target;
        double time = 0;  // game seconds
        int clickCount = 0;
    };

    // The hit on the draw list, built again only after something may have changed it.
    SceneObject* Hit(Vector2 screenPoint, const SceneObject* lookPast = nullptr);
    // The front-most object under the point, past `dragged`, that takes a drop.
    SceneObject* DropHit(Vector2 screenPoint, const SceneObject* dragged);
    // Every handler of `kind` on the target, in component order. A handler may deactivate,
    // disable or destroy things, so each one is checked again just before its call.
    void Deliver(SceneObject* target, PointerEventKind kind, const PointerEvent& event);
    PointerState& Press(const Touch& touch);
    void Move(int pointerId, PointerState& pointer, Vector2 position);
    void LetGo(int pointerId, PointerState& pointer, Vector2 position, bool isCancelled);
    // Pointer exit to the entered target once the pointer is no longer over it or within it.
    void FollowEntered(PointerState& pointer, SceneObject* hit, const PointerEvent& event);
    [[nodiscard]] PointerEvent EventFor(int pointerId, const PointerState& pointer, SceneObject* hit, Vector2 delta) const;

    World& world_;
    std::map<int, PointerState> pointers_;  // by finger id
    std::map<int, LastPress> lastPresses_;  // by finger id
    DrawList list_;
    bool isListCurrent_ = false;
};

}  // namespace plimble
