#pragma once
// Pointer events delivered to components. A component that wants them also derives from
// PointerHandler and says which kinds it handles; an event goes to the object under the
// pointer, or to the nearest ancestor with a component that handles that kind.
//
// Order of events for one pointer (a touch, or the mouse acting as the first touch):
//   press on the object under the pointer when it goes down (click count counted here:
//     consecutive presses on the same object within 0.3 s count up, otherwise 1);
//   drag start once the pointer has moved kDragThreshold pixels, then drag on every move;
//   pointer exit when the pointer leaves the object it went down on;
//   on letting go: release to the pressed object, tap to it if the pointer is still over
//     it, drop to the object under the pointer past the dragged one and its children (only
//     after a drag), drag end to the dragged object, pointer exit last.
// A component that is inactive, disabled or destroyed when its turn comes receives nothing.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;

constexpr float kClickInterval = 0.3f;  // seconds between presses that count as one multi-click
constexpr float kDragThreshold = 10.0f;  // pixels the pointer moves before a drag starts

enum PointerEventKind : unsigned {
    kTap = 1u << 0,
    kPress = 1u << 1,
    kRelease = 1u << 2,
    kPointerExit = 1u << 3,
    kDragStart = 1u << 4,
    kDrag = 1u << 5,
    kDragEnd = 1u << 6,
    kDrop = 1u << 7,
};

struct PointerEvent {
    int pointerId = 0;            // the touch's finger id
    Vector2 position;             // pixels, origin bottom left
    Vector2 pressPosition;        // where the pointer went down
    Vector2 delta;                // movement since the previous event, pixels
    int clickCount = 1;           // presses on the same object within kClickInterval of each other
    Ref<SceneObject> pressed;     // the object that received the press
    Ref<SceneObject> dragged;     // the object being dragged (set for drag events and drop)
    Ref<SceneObject> hit;         // the object under the pointer now
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // A mask of PointerEventKind.
    [[nodiscard]] virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnTap(const PointerEvent&) {}
    virtual void OnPress(const PointerEvent&) {}
    virtual void OnRelease(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnDragStart(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
    virtual void OnDrop(const PointerEvent&) {}
};

}  // namespace plimble
