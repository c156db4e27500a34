#include "platform/render/SpriteRenderer.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SortingLayers.h"
#include "platform/core/Transform.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

constexpr std::string_view kDefaultLayer = "Default";

// Unknown layer names already reported. One game runs one World per process, so once per
// run is once for the player; a test that checks the warning uses a name of its own.
std::set<std::string>& WarnedLayerNames() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

void SpriteRenderer::Describe(ComponentType::Builder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

Bounds SpriteRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    Vector3 position = t.Position();
    if (!sprite) return {position, position};
    Vector2 size = sprite->WorldSize();
    Vector2 min{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    Vector2 max = min + size;
    Bounds box{t.TransformPoint(min), t.TransformPoint(min)};
    box.Encapsulate(t.TransformPoint(Vector2{max.x, min.y}));
    box.Encapsulate(t.TransformPoint(Vector2{min.x, max.y}));
    box.Encapsulate(t.TransformPoint(max));
    // A sprite is flat: a turn about x or y must not give it depth.
    box.min.z = box.max.z = position.z;
    return box;
}

int SpriteRenderer::SortingLayerIndex() const {
    int index = plimble::SortingLayerIndex(sortingLayerName);
    if (index >= 0) return index;
    if (WarnedLayerNames().insert(sortingLayerName).second) {
        std::string known;
        for (std::string_view layer : kSortingLayers) known += (known.empty() ? "" : ", ") + std::string(layer);
        LogWarning("unknown sorting layer \"" + sortingLayerName + "\" on " + Object().Path() + " is drawn in \"" +
                   std::string(kDefaultLayer) + "\"; the layers are " + known);
    }
    return plimble::SortingLayerIndex(kDefaultLayer);
}

}  // namespace plimble
