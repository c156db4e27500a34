/*
 * Finds the 2D colliders that contain a world point and orders them from front to back.
 * OverlapPointAll goes through the World's colliders, keeps the active ones that contain the
 * point, gives each a FrontKey built by KeyOf from its object's sprite renderer and position, and
 * sorts by that key. OverlapPoint takes the first of that list, so both agree on what is
 * front-most.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <limits>

#include "platform/physics/Collider2D.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"

namespace plimble {

namespace {

// Front-most first: the larger key wins, field by field.
struct FrontKey {
    int layer;
    int order;
    float negativeZ;  // smaller z is nearer a camera looking along +z
    int made;         // place in tree order: later counts as made later

    bool operator>(const FrontKey& o) const {
        if (layer != o.layer) return layer > o.layer;
        if (order != o.order) return order > o.order;
        if (negativeZ != o.negativeZ) return negativeZ > o.negativeZ;
        return made > o.made;
    }
};

FrontKey KeyOf(const Collider2D& c, int made) {
    const SceneObject& o = c.Object();
    int layer = SortingLayerIndex("Default");
    int order = std::numeric_limits<int>::min();  // the back of "Default"
    if (const auto* r = o.GetComponent<SpriteRenderer>()) {
        layer = r->SortingLayerIndex();
        order = r->sortingOrder;
    }
    // z is negated to fit the larger-wins rule: z -2 becomes 2 and beats z 0.
    return {layer, order, -o.GetTransform().Position().z, made};
}

}  // namespace

namespace Physics2D {

Collider2D* OverlapPoint(World& world, Vector2 worldPoint) {
    std::vector<Collider2D*> hits = OverlapPointAll(world, worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> OverlapPointAll(World& world, Vector2 worldPoint) {
    struct Hit {
        Collider2D* collider;
        FrontKey key;
    };
    std::vector<Hit> hits;
    std::vector<Collider2D*> colliders = world.FindComponents<Collider2D>();
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        if (c->IsActiveAndEnabled() && c->OverlapPoint(worldPoint))
            hits.push_back({c, KeyOf(*c, static_cast<int>(i))});
    }
    // The index in `made` differs for each collider, so no two keys tie and the unstable std::sort
    // still gives one fixed order.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.key > b.key; });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

}  // namespace Physics2D

}  // namespace plimble
