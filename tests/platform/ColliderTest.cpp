// 2D colliders and the point test: shapes in the object's own frame, and the front-most hit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/view/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

struct PointCase {
    Vector2 point;
    bool isInside;
};

// Checks every point without stopping at a mismatch, so one run lists each wrong point with its
// coordinates.
void ExpectHits(const Collider2D& c, std::initializer_list<PointCase> cases) {
    for (const PointCase& p : cases)
        EXPECT_EQ(c.OverlapPoint(p.point), p.isInside) << "at (" << p.point.x << ", " << p.point.y << ")";
}

TEST(Collider, BoxTestsThePointInTheObjectsScaledTurnedFrame) {
    TestWorld t;
    SceneObject& o = t->CreateObject("Box");
    o.GetTransform().SetLocalPosition({2, 1, 5});
    o.GetTransform().SetLocalScale({2, 1, 1});
    // The quarter turn about z sends local x to world y and local y to world -x. Scale applies
    // before the turn, so the doubled side ends up vertical.
    o.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {1, 1};
    // The offset is in local units and goes through scale and turn as well: 0.5 x 2 = 1 upwards
    // from (2, 1) puts the centre at (2, 2).
    box.offset = {0.5f, 0};
    // Local x 0..1 scaled to 0..2 and turned onto world y: x 1.5..2.5, y 1..3.
    ExpectHits(box, {{{2, 2}, true}, {{2.4f, 2.9f}, true}, {{1.6f, 1.1f}, true},
                     {{2, 0.9f}, false}, {{2.6f, 2}, false}, {{3, 1.5f}, false}, {{2, 3.1f}, false}});
    Bounds b = box.WorldBounds();
    EXPECT_NEAR(b.min.x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 2.5f, 1e-5f);
    EXPECT_NEAR(b.min.y, 1, 1e-5f);
    EXPECT_NEAR(b.max.y, 3, 1e-5f);
    // The box is flat, so both z bounds equal the object's own z.
    EXPECT_EQ(b.min.z, 5);
    EXPECT_EQ(b.max.z, 5);

    // A child takes its parent's placement too.
    SceneObject& child = t->CreateObject("Child", &o);
    // The parent doubles this step and turns it upwards: (2, 1) + (0, 2).
    child.GetTransform().SetLocalPosition({1, 0, 0});  // world (2, 3)
    auto& inner = child.AddComponent<BoxCollider2D>();
    // The untouched unit size takes on the parent's scale and turn, covering x 1.5..2.5 and y
    // 2..4.
    ExpectHits(inner, {{{2, 3}, true}, {{2.4f, 3.9f}, true}, {{2, 4.1f}, false}, {{2.6f, 3}, false}});
}

TEST(Collider, HalfTurnAboutYMirrorsTheOffset) {
    TestWorld t;
    SceneObject& o = t->CreateObject("Mirrored");
    // Turning half way round y negates x, so an offset of 1 lands at world x -1 and the box covers
    // x -1.5..-0.5.
    o.GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    auto& box = o.AddComponent<BoxCollider2D>();
    box.offset = {1, 0};
    ExpectHits(box, {{{-1, 0}, true}, {{-1.4f, 0.4f}, true}, {{1, 0}, false}});
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.offset = {1, 0};
    ExpectHits(circle, {{{-1.4f, 0}, true}, {{1, 0}, false}});

    // Seen edge-on, a box covers nothing, not even its own centre.
    o.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // With the offset cleared, the tested point (0, 0) is the box's own centre.
    box.offset = {0, 0};
    ExpectHits(box, {{{0, 0}, false}});
}

TEST(Collider, CircleRadiusGrowsWithTheLargerScale) {
    TestWorld t;
    SceneObject& o = t->CreateObject("Circle");
    o.GetTransform().SetLocalPosition({1, 1, 0});
    // The negative x scale shows that the radius takes absolute values, while the offset is scaled
    // per axis: y is 1 + 1 x 3 = 4.
    o.GetTransform().SetLocalScale({-1, 3, 1});
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.offset = {0, 1};  // scaled: centre at (1, 4)
    // Radius 0.5 x max(|-1|, |3|) = 1.5, round in world space whatever the scale.
    ExpectHits(circle, {{{1, 4}, true}, {{2.4f, 4}, true}, {{1, 5.5f}, true}, {{2.6f, 4}, false}, {{1, 2.4f}, false}});
    Bounds b = circle.WorldBounds();
    // Centre minus radius is 1 - 1.5 = -0.5 in x; centre plus radius is 4 + 1.5 = 5.5 in y.
    EXPECT_NEAR(b.min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max.y, 5.5f, 1e-5f);
}

TEST(Collider, ShapesComeFromTheSceneFile) {
    TestWorld t;
    auto data = ParseSceneFile(R"({ "objects": [
        { "name": "Tile", "components": [ { "type": "BoxCollider2D", "size": [4, 2], "offset": [1, 0] } ] },
        { "name": "Ball", "components": [ { "type": "CircleCollider2D", "radius": 2, "enabled": false } ] } ] })",
                               "draw_colliders.json");
    auto roots = LoadSceneObjects(t.world(), *t->GetServices().assets, *data, nullptr);
    auto* box = roots[0]->GetComponent<BoxCollider2D>();
    // Stops the test here if the component is missing, since the next lines dereference it.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vector2{4, 2}));
    EXPECT_EQ(box->offset, (Vector2{1, 0}));
    auto* circle = roots[1]->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 2);
    // A disabled component is still created and still found by GetComponent; only its flag
    // differs.
    EXPECT_FALSE(circle->Enabled());
}

// Every test gets a fresh world, so creation order starts anew and no collider carries over.
class Physics2DPoint : public ::testing::Test {
protected:
    // A unit box at the origin, with a sprite renderer when a layer is given.
    BoxCollider2D& Add(const std::string& name, const char* layer = nullptr, int order = 0, float z = 0,
                       SceneObject* parent = nullptr) {
        SceneObject& o = t->CreateObject(name, parent);
        o.GetTransform().SetLocalPosition({0, 0, z});
        // Without a layer there is no renderer at all, and `order` is ignored.
        if (layer) {
            auto& r = o.AddComponent<SpriteRenderer>();
            r.sortingLayerName = layer;
            r.sortingOrder = order;
        }
        // Returned by reference so that a test can move or disable the collider after it is made.
        return o.AddComponent<BoxCollider2D>();
    }
    // Keeps the order in which the query returns its hits, front-most first.
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> names;
        for (Collider2D* c : Physics2D::OverlapPointAll(t.world(), p)) names.push_back(c->Object().Name());
        return names;
    }
    TestWorld t;
};

TEST_F(Physics2DPoint, OrdersHitsAsTheyAreDrawnByLayerThenOrderThenLaterMadeWhateverTheirDepth) {
    Add("NoRenderer", nullptr, 0, -5);  // the back of "Default", however near
    Add("DefaultNear", "Default", 0, -1);
    Add("DefaultFar", "Default", 0, 0);  // drawn over the nearer one, made before it
    Add("DefaultNearLater", "Default", 0, -1);
    Add("DefaultHigh", "Default", 3, 2);
    Add("Background", "Background", 100, -9);
    Add("Foreground", "Foreground", -5, 9);
    Add("UnknownLayer", "draw_NoSuchLayer", 1, 0);  // counts as "Default"
    // Its box covers 4.5..5.5 on both axes, so the point misses it and its name must not appear.
    Add("Elsewhere", "UI", 0, 0).offset = {5, 5};
    // Layer decides first, so Foreground at -5 beats everything and Background at 100 comes last.
    // Within "Default", orders 3 and 1 lead, then the ties at 0 run from last made to first.
    EXPECT_EQ(NamesAt({0.1f, 0.1f}),
              (std::vector<std::string>{"Foreground", "DefaultHigh", "UnknownLayer", "DefaultNearLater", "DefaultFar",
                                        "DefaultNear", "NoRenderer", "Background"}));
    ASSERT_NE(Physics2D::OverlapPoint(t.world(), {0.1f, 0.1f}), nullptr);
    // The single query must agree with the head of the full list.
    EXPECT_EQ(Physics2D::OverlapPoint(t.world(), {0.1f, 0.1f})->Object().Name(), "Foreground");
}

TEST_F(Physics2DPoint, LaterInTreeOrderCountsAsMadeLater) {
    SceneObject& first = t->CreateObject("First");
    SceneObject& second = t->CreateObject("Second");
    // Made last, but its parent comes first in the tree.
    Add("ChildOfFirst", "Default", 0, 0, &first);
    Add("ChildOfSecond", "Default", 0, 0, &second);
    // A walk of the tree meets ChildOfFirst, AlsoChildOfFirst, then ChildOfSecond. The hits come
    // in reverse, so this one is second although it was made last.
    Add("AlsoChildOfFirst", "Default", 0, 0, &first);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"ChildOfSecond", "AlsoChildOfFirst", "ChildOfFirst"}));
}

TEST_F(Physics2DPoint, IgnoresDisabledCollidersAndInactiveObjects) {
    SceneObject& parent = t->CreateObject("Parent");
    Add("Back", "Default", 0);
    BoxCollider2D& front = Add("Front", "Default", 5);
    BoxCollider2D& nested = Add("Nested", "Default", 9, 0, &parent);
    BoxCollider2D& hidden = Add("Hidden", "Default", 7);
    // Stays inactive to the end, so it is missing from the second list too, despite its order of
    // 7.
    hidden.Object().SetActive(false);
    front.SetEnabled(false);
    // Nested is itself active and enabled; only its parent takes it out of the hits.
    parent.SetActive(false);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"Back"}));

    parent.SetActive(true);
    front.SetEnabled(true);
    // Sorting orders 9, 5 and 0, front to back.
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"Nested", "Front", "Back"}));
    nested.SetEnabled(false);
    // Compares addresses, so it must be the very same object and not just one of the same name.
    EXPECT_EQ(&Physics2D::OverlapPoint(t.world(), {0, 0})->Object(), &front.Object());
    EXPECT_EQ(Physics2D::OverlapPoint(t.world(), {3, 3}), nullptr);
}

}  // namespace
}  // namespace plimble
