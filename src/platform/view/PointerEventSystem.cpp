#include "platform/view/PointerEventSystem.h"

#include <set>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace plimble {

namespace {

// The kinds that make an object the target of a press: it then also receives the release and,
// when the pointer lets go over it, the tap.
constexpr unsigned kPressKinds = kPress | kRelease | kTap;
constexpr unsigned kDragKinds = kDragStart | kDrag | kDragEnd;

PointerHandler* HandlerOf(Component& component, unsigned kinds) {
    auto* handler = dynamic_cast<PointerHandler*>(&component);
    if (!handler || !component.IsActiveAndEnabled() || !(handler->HandledPointerEvents() & kinds)) return nullptr;
    return handler;
}

// The hit itself or its nearest ancestor with an enabled handler of any of `kinds`.
SceneObject* HandlerTarget(SceneObject* hit, unsigned kinds) {
    for (SceneObject* o = hit; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (component->IsAlive() && HandlerOf(*component, kinds)) return o;
    return nullptr;
}

void Call(PointerHandler& handler, PointerEventKind kind, const PointerEvent& event) {
    switch (kind) {
        case kTap: handler.OnTap(event); break;
        case kPress: handler.OnPress(event); break;
        case kRelease: handler.OnRelease(event); break;
        case kPointerExit: handler.OnPointerExit(event); break;
        case kDragStart: handler.OnDragStart(event); break;
        case kDrag: handler.OnDrag(event); break;
        case kDragEnd: handler.OnDragEnd(event); break;
        case kDrop: handler.OnDrop(event); break;
    }
}

}  // namespace

PointerEventSystem::PointerEventSystem(World& world) : world_(world) {}
PointerEventSystem::~PointerEventSystem() = default;

SceneObject* PointerEventSystem::HitTest(Vector2 screenPoint) const {
    DrawList list;
    list.Build(world_);
    return list.HitTest(screenPoint);
}

SceneObject* PointerEventSystem::Hit(Vector2 screenPoint, const SceneObject* lookPast) {
    if (!isListCurrent_) {
        list_.Build(world_);
        isListCurrent_ = true;
    }
    return list_.HitTest(screenPoint, lookPast);
}

SceneObject* PointerEventSystem::DropHit(Vector2 screenPoint, const SceneObject* dragged) {
    Hit(screenPoint);  // the list is current
    return list_.HitTest(screenPoint, dragged, [](SceneObject& o) { return HandlerTarget(&o, kDrop) != nullptr; });
}

void PointerEventSystem::Deliver(SceneObject* target, PointerEventKind kind, const PointerEvent& event) {
    if (!target) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target->Components())
        if (component->IsAlive() && HandlerOf(*component, kind)) handlers.emplace_back(component.get());
    for (const Ref<Component>& ref : handlers) {
        if (Component* component = ref.Get()) {
            if (PointerHandler* handler = HandlerOf(*component, kind)) {
                // The handler may change anything the list points at.
                isListCurrent_ = false;
                Call(*handler, kind, event);
            }
        }
    }
}

void PointerEventSystem::Process() {
    // The game has run since the last frame's touches.
    isListCurrent_ = false;
    // A copy: a handler may change the input it was called from.
    const std::vector<Touch> touches = world_.GetInput().Touches();
    std::set<int> seen;
    for (const Touch& touch : touches) {
        const int id = touch.fingerId;
        seen.insert(id);
        const bool isLifting = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
        auto it = pointers_.find(id);
        // A finger that begins again without having been seen to lift: the old one was lost.
        if (it != pointers_.end() && touch.phase == TouchPhase::Began) {
            LetGo(id, it->second, it->second.position, /*isCancelled=*/true);
            pointers_.erase(it);
            it = pointers_.end();
        }
        PointerState* pointer = nullptr;
        if (it == pointers_.end()) {
            // A finger first seen already down still presses where it is, so no tap is lost
            // to a frame the front end missed; one first seen cancelled never happened.
            if (touch.phase == TouchPhase::Cancelled) continue;
            pointer = &Press(touch);
        } else {
            pointer = &it->second;
            if (!isLifting) Move(id, *pointer, touch.position);
        }
        if (isLifting) {
            LetGo(id, *pointer, touch.position, touch.phase == TouchPhase::Cancelled);
            pointers_.erase(id);
        }
    }
    // A finger the front end stopped reporting without a lift ends as cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        LetGo(it->first, it->second, it->second.position, /*isCancelled=*/true);
        it = pointers_.erase(it);
    }
}

PointerEventSystem::PointerState& PointerEventSystem::Press(const Touch& touch) {
    PointerState& pointer = pointers_[touch.fingerId];
    pointer.pressPosition = pointer.position = touch.position;
    SceneObject* hit = Hit(touch.position);
    SceneObject* pressed = HandlerTarget(hit, kPressKinds);

    LastPress& last = lastPresses_[touch.fingerId];
    const double now = world_.Time();
    // Compared in single precision, as kClickInterval is: a press exactly 0.3 s later is a new click.
    const bool isRepeat = pressed && last.target == pressed && static_cast<float>(now - last.time) < kClickInterval;
    pointer.clickCount = isRepeat ? last.clickCount + 1 : 1;
    last = {pressed, now, pointer.clickCount};

    pointer.pressed = pressed;
    pointer.dragged = HandlerTarget(hit, kDragKinds);
    const PointerEvent event = EventFor(touch.fingerId, pointer, hit, {});
    FollowEntered(pointer, hit, event);
    Deliver(pointer.pressed.Get(), kPress, event);
    return pointer;
}

void PointerEventSystem::Move(int pointerId, PointerState& pointer, Vector2 position) {
    const Vector2 delta = position - pointer.position;
    pointer.position = position;
    const Ref<SceneObject> hit = Hit(position);
    FollowEntered(pointer, hit.Get(), EventFor(pointerId, pointer, hit.Get(), delta));

    if (!pointer.isDragging && pointer.dragged && (position - pointer.pressPosition).Length() >= kDragThreshold) {
        pointer.isDragging = true;
        Deliver(pointer.dragged.Get(), kDragStart, EventFor(pointerId, pointer, hit.Get(), delta));
    }
    if (pointer.isDragging && delta != Vector2{})
        Deliver(pointer.dragged.Get(), kDrag, EventFor(pointerId, pointer, hit.Get(), delta));
}

void PointerEventSystem::LetGo(int pointerId, PointerState& pointer, Vector2 position, bool isCancelled) {
    const Vector2 delta = position - pointer.position;
    pointer.position = position;
    // Everything is found before the first delivery: handlers move things about, and the drop
    // belongs where the pointer was. The drop looks past the dragged object, which is usually
    // under the finger that carries it, and past whatever takes no drop.
    SceneObject* hit = Hit(position);
    const bool isTap = !isCancelled && pointer.pressed && HandlerTarget(hit, kPressKinds) == pointer.pressed.Get();
    const bool isDrop = !isCancelled && pointer.isDragging;
    SceneObject* dropHit = isDrop ? DropHit(position, pointer.dragged.Get()) : nullptr;
    const Ref<SceneObject> dropTarget = HandlerTarget(dropHit, kDrop);
    const PointerEvent event = EventFor(pointerId, pointer, hit, delta);
    const PointerEvent dropEvent = EventFor(pointerId, pointer, dropHit, delta);

    Deliver(pointer.pressed.Get(), kRelease, event);
    if (isTap) Deliver(pointer.pressed.Get(), kTap, event);
    Deliver(dropTarget.Get(), kDrop, dropEvent);
    if (pointer.isDragging) Deliver(pointer.dragged.Get(), kDragEnd, event);
    Deliver(pointer.entered.Get(), kPointerExit, event);
}

void PointerEventSystem::FollowEntered(PointerState& pointer, SceneObject* hit, const PointerEvent& event) {
    SceneObject* entered = pointer.entered.Get();
    if (entered && hit && (hit == entered || hit->IsDescendantOf(*entered))) return;
    const Ref<SceneObject> next = HandlerTarget(hit, kPointerExit);
    pointer.entered = next;
    Deliver(entered, kPointerExit, event);
}

PointerEvent PointerEventSystem::EventFor(int pointerId, const PointerState& pointer, SceneObject* hit,
                                          Vector2 delta) const {
    PointerEvent event;
    event.pointerId = pointerId;
    event.position = pointer.position;
    event.pressPosition = pointer.pressPosition;
    event.delta = delta;
    event.clickCount = pointer.clickCount;
    event.pressed = pointer.pressed;
    if (pointer.isDragging) event.dragged = pointer.dragged;
    event.hit = hit;
    return event;
}

}  // namespace plimble
