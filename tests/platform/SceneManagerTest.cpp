// Background scene loads asked for while one is under way.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Runs three background loads in turn: one that is let through, one asked for while the first is
// under way and so turned down with a logged reason, and one asked for after the first has
// finished. Frames are stepped by hand, which makes each stage visible.
TEST(SceneManager, ALoadAskedForWhileOneIsUnderWayIsIgnored) {
    TestWorld t;
    t->Scenes().SetCatalogue({"desk_screen", "draw_screen_rect"});
    t->Scenes().LoadNow(0);
    int told = 0;
    // Subscribed after LoadNow, so the count starts from zero with scene 0 already active.
    Subscription sub = t->Scenes().OnActiveSceneChanged([&](const SceneInfo&, const SceneInfo&) { ++told; });

    auto first = t->Scenes().LoadAsync(1);
    t.Frame();
    EXPECT_TRUE(t->Scenes().IsLoading());
    auto second = t->Scenes().LoadAsync(0);
    EXPECT_EQ(second->Error(), "scene 0 desk_screen ignored: scene 1 draw_screen_rect is loading");
    EXPECT_EQ(t->GetLog().Lines().back(), "0.000 [engine] scene 0 desk_screen ignored: scene 1 draw_screen_rect is loading");
    EXPECT_TRUE(t.world().FirstError().empty()) << "ignoring is no error";
    while (!first->IsDone()) t.Frame();
    // Gives the ignored request time to show itself: had it been queued, told would reach 2.
    t.RunFrames(3);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(t->Scenes().Active().index, 1);
    EXPECT_FALSE(second->IsDone());

    // Once the scene is active, the next request is heard.
    EXPECT_FALSE(t->Scenes().IsLoading());
    auto third = t->Scenes().LoadAsync(0);
    while (!third->IsDone()) t.Frame();
    EXPECT_EQ(t->Scenes().Active().index, 0);
}

}  // namespace
}  // namespace plimble
