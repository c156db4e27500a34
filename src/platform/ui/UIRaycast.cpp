#include "platform/ui/UIRaycast.h"

#include <map>
#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace plimble::UIRaycast {

namespace {

bool TakesPointer(const SceneObject& object) {
    for (const Image* image : object.GetComponents<Image>())
        if (image->IsActiveAndEnabled() && image->raycastTarget) return true;
    for (const Text* text : object.GetComponents<Text>())
        if (text->IsActiveAndEnabled() && text->raycastTarget) return true;
    return false;
}

// The nearest enabled canvas on the object or above it, which draws it.
const Canvas* DrawingCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const Canvas* canvas : o->GetComponents<Canvas>())
            if (canvas->IsActiveAndEnabled()) return canvas;
    return nullptr;
}

}  // namespace

SceneObject* HitTest(World& world, Vector2 screenPoint) {
    // Drawing order as a key: larger is drawn later, so on top.
    using DrawKey = std::tuple<int, int, int>;  // canvas sortingOrder, canvas tree index, element tree index
    std::map<const SceneObject*, int> canvasIndex;  // a canvas comes before everything it draws
    int next = 0;
    SceneObject* best = nullptr;
    DrawKey bestKey;
    world.ForEachObject([&](SceneObject& object) {
        const int index = next++;
        if (object.GetComponent<Canvas>()) canvasIndex[&object] = index;
        if (!object.ActiveInHierarchy() || !TakesPointer(object)) return;
        const UIRect* rect = object.GetComponent<UIRect>();
        const Canvas* canvas = DrawingCanvas(object);
        if (!rect || !canvas || !rect->ScreenRect().Contains(screenPoint)) return;
        DrawKey key{canvas->sortingOrder, canvasIndex[&canvas->Object()], index};
        if (!best || key > bestKey) {
            best = &object;
            bestKey = key;
        }
    });
    return best;
}

}  // namespace plimble::UIRaycast
