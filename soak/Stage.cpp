/*
 * Answers, from the live World, where a finger can land and what stands in its way. Rectangles are
 * first cut to the screen; TouchPoint then puts the centre of what is left through the pointer
 * system's own hit test, so a covered object gives no point. ReachableClose builds on that test,
 * while CoverUp asks only whether something is up, reachable or not. Nothing is kept between
 * calls, so an answer holds only for the moment it was asked.
 */
#include "Stage.h"

#include <algorithm>

#include "platform/inspect/ScreenRect.h"
#include "core/SceneLoader.h"
#include "games/Drag.h"
#include "games/Drop.h"
#include "menus/PressAndHoldPopUp.h"
#include "menus/PressandHold.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/view/PointerEventSystem.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

namespace plimble::soak {

namespace {

// The component must be active and its mask of handled events non-zero; a handler that answers
// nothing makes no target.
bool HandlesPointer(const SceneObject& object) {
    return std::any_of(object.Components().begin(), object.Components().end(), [](const auto& c) {
        const auto* handler = dynamic_cast<const PointerHandler*>(c.get());
        return handler && c->IsActiveAndEnabled() && handler->HandledPointerEvents() != 0;
    });
}

TargetKind KindOf(const SceneObject& object) {
    if (object.GetComponent<PressandHold>() || object.GetComponent<PressAndHoldPopUp>()) return TargetKind::Gate;
    if (object.GetComponent<Drag>()) return TargetKind::Sticker;
    if (object.GetComponent<Drop>()) return TargetKind::Shadow;
    return TargetKind::Control;
}

// Climbs from the object hit, so a touch that lands on a button's child counts for the button; no
// hit at all gives false.
bool IsWithin(const SceneObject* hit, const SceneObject& object) {
    for (; hit; hit = hit->Parent())
        if (hit == &object) return true;
    return false;
}

}  // namespace

std::optional<Rect> VisibleRect(World& world, const SceneObject& object) {
    const std::optional<Rect> rect = ScreenRectOf(world, object);
    if (!rect) return std::nullopt;
    const Input& input = world.GetInput();
    // The rectangle's own values come first in max and min, which return their first argument when
    // it is NaN, so the test below still sees it. A rectangle at x -20, 100 wide, is cut to x 0,
    // 80 wide.
    const float left = std::max(rect->x, 0.0f), bottom = std::max(rect->y, 0.0f);
    const float right = std::min(rect->x + rect->width, static_cast<float>(input.ScreenWidth()));
    const float top = std::min(rect->y + rect->height, static_cast<float>(input.ScreenHeight()));
    if (!(right > left && top > bottom)) return std::nullopt;  // also refuses NaN
    return Rect{left, bottom, right - left, top - bottom};
}

std::optional<Vector2> TouchPoint(World& world, const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return std::nullopt;
    const std::optional<Rect> rect = VisibleRect(world, object);
    if (!rect) return std::nullopt;
    // The centre of the visible part, not of the whole, so an object half off the screen is still
    // tried at a point on it.
    const Vector2 centre = rect->Center();
    if (!IsWithin(world.Pointer().HitTest(centre), object)) return std::nullopt;
    return centre;
}

std::vector<Target> TargetsOnScreen(World& world) {
    std::vector<Target> targets;
    world.ForEachObject([&](SceneObject& object) {
        if (!object.ActiveInHierarchy() || !HandlesPointer(object)) return;
        if (std::optional<Rect> rect = VisibleRect(world, object)) targets.push_back({&object, *rect, KindOf(object)});
    });
    return targets;
}

SceneObject* ReachableClose(World& world) {
    SceneObject* found = nullptr;
    world.ForEachObject([&](SceneObject& object) {
        if (!found && object.Name() == "Close" && object.ActiveInHierarchy() && object.GetComponent<Button>() &&
            TouchPoint(world, object))
            found = &object;
    });
    return found;
}

std::string CoverUp(World& world) {
    if (const AdSdk* ads = world.GetServices().ads.get(); ads && ads->FullScreenAd()) return "a full-screen ad";
    if (world.Scenes().IsLoading()) return "a scene load";
    if (!world.FindComponents<SceneLoader>().empty()) return "the loading overlay";
    std::string cover;
    // There is no hit test here, unlike in ReachableClose: a Close control that is itself covered
    // still means a dialog is up.
    world.ForEachObject([&](SceneObject& object) {
        if (cover.empty() && object.Name() == "Close" && object.ActiveInHierarchy() && object.GetComponent<Button>())
            cover = object.Path();
    });
    return cover.empty() ? cover : "the dialog of " + cover;
}

// The object counts itself, so a leaf gives 1, and inactive children are counted like the others.
size_t CountObjects(const SceneObject& object) {
    size_t count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i) count += CountObjects(*object.Child(i));
    return count;
}

size_t LiveObjects(const World& world) {
    size_t count = 0;
    for (const auto& root : world.Roots()) count += CountObjects(*root);
    return count;
}

}  // namespace plimble::soak
