/*
 * Finds the colliders under a world point by building a fresh collider-only draw list for each
 * query and walking it backwards.
 */
#include "platform/view/Physics2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/view/DrawList.h"

namespace plimble::Physics2D {

Collider2D* OverlapPoint(World& world, Vector2 worldPoint) {
    // Gathers all hits even though one is returned, so both functions agree on which is
    // front-most.
    std::vector<Collider2D*> hits = OverlapPointAll(world, worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> OverlapPointAll(World& world, Vector2 worldPoint) {
    DrawList list;
    list.Build(world, DrawList::Contents::CollidersOnly);
    std::vector<Collider2D*> out;
    const std::vector<DrawItem>& items = list.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The unchecked cast relies on CollidersOnly above.
        auto* collider = static_cast<Collider2D*>(it->component);
        if (collider->OverlapPoint(worldPoint)) out.push_back(collider);
    }
    return out;
}

}  // namespace plimble::Physics2D
