// World placement through chains of parents, and trees far deeper than any scene needs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace plimble {
namespace {

using testing::TestWorld;

// A chain of objects, each a child of the one before, each placed off its parent.
std::vector<SceneObject*> MakeChain(World& world, int length, const std::string& name = "link",
                                    Vector3 scale = {1.1f, 0.9f, 1}) {
    // Filled from the root down, so chain[i] has i ancestors, front is the root and back is the
    // leaf. The world owns the objects; these pointers do not keep them alive.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < length; ++i) {
        SceneObject& o = world.CreateObject(name + std::to_string(i), chain.empty() ? nullptr : chain.back());
        Transform& t = o.GetTransform();
        t.SetLocalPosition({1, 0.5f, 0});
        t.SetLocalRotation(Quaternion::Euler(0, 0, 10));
        // The default scale differs in x and y, so it does not simply pass through the 10 degree
        // turns. It also builds up along the chain: 1.1 multiplied some 930 times is already too
        // large for a float, so a very deep chain needs a scale of 1.
        t.SetLocalScale(scale);
        chain.push_back(&o);
    }
    return chain;
}

// The leaf's world placement composed from nothing cached: a copy of the chain's local
// values, read once.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
// Rebuilds the leaf's ancestors and the leaf itself as new objects in the same world, reads the
// last copy's placement and removes the copies again. The originals are only read through their
// local values.
Placement Fresh(World& world, const SceneObject& leaf) {
    std::vector<const SceneObject*> up;
    // The walk goes from the leaf upwards, and inserting at the front turns it round, since a
    // copy's parent has to exist before the copy does.
    for (const SceneObject* o = &leaf; o; o = o->Parent()) up.insert(up.begin(), o);
    SceneObject* parent = nullptr;
    for (const SceneObject* o : up) {
        SceneObject& copy = world.CreateObject("copy", parent);
        copy.GetTransform().SetLocalPosition(o->GetTransform().LocalPosition());
        copy.GetTransform().SetLocalRotation(o->GetTransform().LocalRotation());
        copy.GetTransform().SetLocalScale(o->GetTransform().LocalScale());
        parent = &copy;
    }
    const Transform& t = parent->GetTransform();
    // The values are copied out before the copies are destroyed below; t must not be used after
    // that. By now parent points to the copy of the leaf, not to its parent.
    Placement p{t.Position(), t.Rotation(), t.LossyScale()};
    // Destroying the root of the copies takes the whole chain with it, so the caller's world is
    // left with its own objects.
    world.DestroyNow(parent->Root());
    return p;
}

TEST(Transform, WorldPlacementFollowsEveryChangeAboveIt) {
    struct Case {
        const char* what;
        // An index into a chain of 20: 0 is the root, 10 the middle, 18 the leaf's parent and 19
        // the leaf.
        int at;  // the link changed
        std::function<void(Transform&)> change;
    };
    const std::vector<Case> cases = {
        {"the root moves", 0, [](Transform& t) { t.SetLocalPosition({-3, 2, 1}); }},
        {"the root turns", 0, [](Transform& t) { t.SetLocalRotation(Quaternion::Euler(0, 0, 75)); }},
        {"the root grows", 0, [](Transform& t) { t.SetLocalScale({2, 3, 1}); }},
        {"the leaf's parent moves in world space", 18, [](Transform& t) { t.SetPosition({4, 4, 0}); }},
        {"the middle turns about itself", 10, [](Transform& t) { t.Rotate({0, 0, 1}, 30); }},
        {"the middle turns in world space", 10, [](Transform& t) { t.Rotate({0, 0, 1}, 30, Space::World); }},
        {"the middle turns about a pivot", 10, [](Transform& t) { t.RotateAround({1, 1, 0}, {0, 0, 1}, 90); }},
        {"the middle steps along its axes", 10, [](Transform& t) { t.Translate({0, 1, 0}); }},
        {"the leaf itself moves", 19, [](Transform& t) { t.SetLocalPosition({0, 0, 2}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case, so the changes do not add up.
        TestWorld t;
        std::vector<SceneObject*> chain = MakeChain(t.world(), 20);
        const Transform& leaf = chain.back()->GetTransform();
        // Every link read once, so that all of them hold a cached placement.
        for (SceneObject* o : chain) (void)o->GetTransform().Position();
        c.change(chain[static_cast<size_t>(c.at)]->GetTransform());
        Placement expected = Fresh(t.world(), *chain.back());
        // Compared without a tolerance, since the copy composes the same local values through the
        // same chain of parents.
        EXPECT_EQ(leaf.Position(), expected.position);
        EXPECT_EQ(leaf.Rotation(), expected.rotation);
        EXPECT_EQ(leaf.LossyScale(), expected.scale);
    }
}

TEST(Transform, ReparentingKeepsTheWorldOrTheLocalPlacementAndFollowsTheNewParent) {
    TestWorld t;
    std::vector<SceneObject*> first = MakeChain(t.world(), 3, "first");
    std::vector<SceneObject*> second = MakeChain(t.world(), 2, "second");
    second[0]->GetTransform().SetLocalPosition({-5, 1, 0});
    SceneObject& moved = *first[1];
    // The leaf is a child of the object that moves and is never reparented itself, so these checks
    // show that a change of parent reaches the objects below.
    const Transform& leaf = first[2]->GetTransform();
    const Vector3 before = leaf.Position();

    moved.SetParent(second[1]);
    // Keeping the world placement means working out new local values under the new parent, which
    // costs some rounding, hence the tolerance.
    EXPECT_LT(Distance(leaf.Position(), before), 1e-4f);
    // Moves the new root after the leaf's position has been read, so a position remembered from
    // before would show up in the next check.
    second[0]->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(leaf.Position(), Fresh(t.world(), *first[2]).position);

    const Vector3 local = moved.GetTransform().LocalPosition();
    moved.SetParent(first[0], false);
    // With false the local values are left untouched, so they can be compared exactly.
    EXPECT_EQ(moved.GetTransform().LocalPosition(), local);
    EXPECT_EQ(leaf.Position(), Fresh(t.world(), *first[2]).position);
    moved.SetParent(nullptr, false);
    // Without a parent, the local position is the world position.
    EXPECT_EQ(moved.GetTransform().Position(), local);
}

TEST(Transform, ChildrenThatStayFollowTheirParentAfterOthersLeave) {
    TestWorld t;
    SceneObject& parent = t->CreateObject("parent");
    // Refs and not plain pointers, because one child is destroyed on the way. Its Ref then tests
    // false, and the loop below skips it.
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < 4; ++i) {
        children.emplace_back(t->CreateObject("child" + std::to_string(i), &parent));
        children.back()->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
    }
    SceneObject& elsewhere = t->CreateObject("elsewhere");
    for (int round = 0; round < 2; ++round) {
        // Reads the children still there before the parent moves, so that a stale position would
        // have something to come from.
        for (const Ref<SceneObject>& c : children)
            if (c) (void)c->GetTransform().Position();
        if (round == 0) {
            // The first and the last child leave in different ways, one to another parent and one
            // destroyed. The two from the middle must still be told when their parent moves.
            children[0]->SetParent(&elsewhere);
            t->DestroyNow(*children[3]);
            t.Frame();  // frees the destroyed one
        }
        // The height differs between the rounds, 1 and then 2, so a child left at its old place
        // fails in the second round. The x values are 10 + 1 and 10 + 2.
        parent.GetTransform().SetLocalPosition({10, static_cast<float>(round + 1), 0});
        EXPECT_EQ(children[1]->GetTransform().Position(), (Vector3{11, static_cast<float>(round + 1), 0}));
        EXPECT_EQ(children[2]->GetTransform().Position(), (Vector3{12, static_cast<float>(round + 1), 0}));
    }
}

TEST(Transform, RootsKeepTheirOrderAndIndexWhenOthersAreDestroyed) {
    TestWorld t;
    std::vector<SceneObject*> roots;
    for (const char* name : {"a", "b", "c", "d", "e"}) roots.push_back(&t->CreateObject(name));
    t->DestroyNow(*roots[1]);
    t->DestroyNow(*roots[3]);
    // With b and d gone the roots are a, c and e, so e has index 2 at once, with no frame run in
    // between.
    EXPECT_EQ(roots[4]->SiblingIndex(), 2);
    std::string order;
    for (const auto& r : t->Roots()) order += r->Name();
    EXPECT_EQ(order, "ace");
    EXPECT_EQ(t->Find("e"), roots[4]);
    roots[2]->SetParent(roots[0]);
    // Moving c under a takes it out of the roots as well: e closes up to 1, and c starts again at
    // 0 among the children of a.
    EXPECT_EQ(roots[4]->SiblingIndex(), 1);
    EXPECT_EQ(roots[2]->SiblingIndex(), 0);
}

// Counts the calls the engine makes to a component, so the deep tree can show that enabling and
// stepping reach its last object.
class StepCounter : public Component {
public:
    int steps = 0;
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
    void Step() override { ++steps; }
};

TEST(Transform, ATreeFifteenThousandDeepLivesAndDies) {
    constexpr int kDepth = 15000;
    TestWorld t;
    // At this depth, code that calls itself once for each level could run out of stack, so the
    // steps below take the tree through activation, searches, paths, visits and destruction. The
    // unit scale keeps the leaf's position finite.
    std::vector<SceneObject*> chain = MakeChain(t.world(), kDepth, "link", {1, 1, 1});
    for (SceneObject* o : chain) o->AddComponent<StepCounter>();
    SceneObject& root = *chain.front();
    SceneObject& leaf = *chain.back();
    root.SetActive(false);
    root.SetActive(true);
    t.Frame();
    auto* leafCounter = leaf.GetComponent<StepCounter>();
    // One from being added to an active object and one from switching the root off and on, which
    // has to reach the leaf.
    EXPECT_EQ(leafCounter->enables, 2);
    EXPECT_EQ(leafCounter->steps, 1);
    // The search includes the root's own component, so the count is the full depth and not one
    // less.
    EXPECT_EQ(root.GetComponentsInChildren<StepCounter>().size(), static_cast<size_t>(kDepth));
    EXPECT_EQ(t->FindComponents<StepCounter>().size(), static_cast<size_t>(kDepth));
    EXPECT_TRUE(std::isfinite(leaf.GetTransform().Position().x));
    EXPECT_TRUE(leaf.IsDescendantOf(root));
    const std::string path = leaf.Path();
    EXPECT_EQ(path.substr(0, 12), "link0/link1/");
    // The names count from 0, so the last of 15000 links is link14999.
    EXPECT_EQ(path.substr(path.size() - 10), "/link14999");
    int visited = 0;
    t->ForEachObject([&](SceneObject&) { ++visited; });
    EXPECT_EQ(visited, kDepth);

    // Destroy takes effect with the frame that follows, unlike DestroyNow, so the roots are
    // checked only after it.
    t->Destroy(root);
    t.Frame();
    EXPECT_TRUE(t->Roots().empty());
}

}  // namespace
}  // namespace plimble
