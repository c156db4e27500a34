// The puzzle service that outlives its scene: the first one made serves, later copies remove
// their whole hierarchy, and every later change of scene takes the hint hand away.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "ads/AdsRig.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

SceneObject& Service(TestWorld& t, SceneObject* parent = nullptr) {
    return Instantiate(*t->GetServices().assets->Get<Template>("puzzle_service"), parent);
}

TEST(PuzzleService, ALaterCopyRemovesItsWholeHierarchyAndTheFirstKeepsServing) {
    TestWorld t;
    t->Scenes().SetCatalogue({"desk_screen", "draw_screen_rect"});
    t->Scenes().LoadNow(0);
    SceneObject& first = Service(t);
    SceneManagerPuzzle* serving = first.GetComponent<SceneManagerPuzzle>();
    ASSERT_EQ(SceneManagerPuzzle::instance.Get(), serving);
    EXPECT_TRUE(first.Survives());

    t->Scenes().LoadNow(1);
    SceneObject& root = t->CreateObject("SecondPuzzle");
    t->CreateObject("Sibling", &root);
    SceneObject& copy = Service(t, &root);
    Ref<SceneObject> copyRoot = &root;
    // The copy's clips differ, so a test can tell whose clip plays.
    copy.GetComponent<SceneManagerPuzzle>()->dropWrongSound = t->GetServices().assets->Get<AudioClip>("anim_tune");
    t.Frame();
    EXPECT_FALSE(copyRoot) << "the copy took its root and the sibling with it";
    EXPECT_EQ(SceneManagerPuzzle::instance.Get(), serving);
    SceneManagerPuzzle::instance->PlayDropWrongSound();
    EXPECT_EQ(serving->myAudioSource->clip->name, "puzzle_wrong");
    EXPECT_TRUE(serving->myAudioSource->IsPlaying());
}

TEST(PuzzleService, EveryLaterSceneChangeTakesTheHintHandAway) {
    TestWorld t;
    t->Scenes().SetCatalogue({"desk_screen", "draw_screen_rect"});
    t->Scenes().LoadNow(0);
    SceneManagerPuzzle& service = *Service(t).GetComponent<SceneManagerPuzzle>();
    service.DestroyHintPrefab();  // with no hand up: nothing happens
    service.ShowHintHand();
    ASSERT_TRUE(service.HintHand());
    EXPECT_EQ(service.HintHand()->Parent(), &service.Object());

    t->Scenes().LoadNow(1);
    EXPECT_TRUE(SceneManagerPuzzle::instance) << "the service survives the change";
    EXPECT_FALSE(service.HintHand()) << "its hand does not";

    // Once the service is gone its handler still runs, harmlessly.
    t->Destroy(service.Object());
    t.Frame();
    ASSERT_FALSE(SceneManagerPuzzle::instance);
    t->Scenes().LoadNow(0);
    t.Frame();
    EXPECT_TRUE(t.world().FirstError().empty()) << t.world().FirstError();
}

// Once any puzzle scene has been visited, every change of scene, from one rhyme to another
// too, hides the banner; after the service is gone as well.
TEST(PuzzleService, EveryLaterSceneChangeHidesTheBanner) {
    const testing::ScratchFolder data;
    testing::AdsRig rig(data.Folder());
    rig.Launch();
    rig.t->Scenes().SetCatalogue({"RhymesMary", "RhymesABCSong"});
    rig.t->Scenes().LoadNow(0);
    Instantiate(*rig.t->GetServices().assets->Get<Template>("PuzzleServicePrefab"));
    for (int scene : {1, 0}) {
        rig.Game().ShowBanner();
        ASSERT_FALSE(rig.ads->Banners().empty());
        ASSERT_TRUE(rig.ads->Banners().back()->IsVisible());
        rig.t->Scenes().LoadNow(scene);
        EXPECT_FALSE(rig.ads->Banners().back()->IsVisible()) << "scene " << scene;
        if (SceneManagerPuzzle::instance) rig.t->Destroy(SceneManagerPuzzle::instance->Object());
        rig.t.Frame();
    }
}

}  // namespace
}  // namespace plimble
