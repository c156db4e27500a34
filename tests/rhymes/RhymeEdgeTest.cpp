// The edges of the stories that a timetable hides: Mary's tap lock, the lamb's to-and-fro
// across later restarts, the alphabet's lists longer than the alphabet, Mary of the tisket
// story back where she stood, the farmer's riders never shown twice and all aboard at the end,
// the Yankee's break.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "motion/MoveObject.h"
#include "motion/MoveScene.h"
#include "motion/Swipe.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvents.h"
#include "rhymes/MaryTouch.h"
#include "rhymes/SceneManagerAlphabet.h"
#include "rhymes/SceneManagerFarmerDell.h"
#include "rhymes/SceneManagerMary.h"
#include "rhymes/SceneManagerTisket.h"
#include "rhymes/SceneManagerYankee.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Counts the log lines that end with a space and then `message`, adding each comparison as 0 or 1.
// The space makes the match start at a word: "Break" matches a line ending in " Break", not one
// ending in "Daybreak". A longer text that ends in the same words counts too.
int CountLogged(World& world, const std::string& message) {
    int count = 0;
    for (const std::string& line : world.GetLog().Lines()) count += line.ends_with(" " + message);
    return count;
}

// Mary's story loaded from its scene file, with the director and the touch script the tests work
// on. Both pointers belong to objects in the world of `t`, so they are good for as long as this
// struct lives and its scene stays loaded.
struct MaryScene {
    MaryScene() {
        t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/RhymesMary.json");
        director = t->FindComponents<SceneManagerMary>().front();
        touch = director->maryTouchScript.Get();
    }
    // A tap on Mary with `clicks` presses counted; what she did about it.
    std::string Tap(int clicks = 1) {
        // The tap goes straight to the script, with no screen position or hit test involved. A
        // reaction shows as one more "Mary Standing" line than before the tap, so the count has to
        // be taken first.
        int reactions = CountLogged(t.world(), "Mary Standing");
        PointerEvent tap;
        tap.clickCount = clicks;
        tap.pressed = director->mary;
        touch->OnTap(tap);
        // The log is asked before the sound: a sound still playing from an earlier tap must not
        // turn a reaction into "hmm".
        if (CountLogged(t.world(), "Mary Standing") > reactions) return "reacts";
        if (touch->soundNotMoving && touch->soundNotMoving->IsPlaying()) return "hmm";
        return "nothing";
    }

    // Built before the constructor's body runs, which is why the body can already load a scene
    // into it.
    TestWorld t{PLIMBLE_ASSETS_DIR};
    SceneManagerMary* director = nullptr;
    MaryTouch* touch = nullptr;
};

TEST(MaryTouch, TheStoryLocksHerAroundTheFirstWalkAndJustBeforeTheSecond) {
    MaryScene scene;
    Animator& mary = *scene.director->mary->GetComponent<Animator>();
    struct Moment {
        double seconds;
        bool locked;  // by the story
    };
    // The moments stand close on both sides of most changes: free at 16.1 and locked at 16.3 pin
    // the first lock to a span of 0.2 seconds, 23.4 and 23.7 its release.
    const Moment moments[] = {
        {10, false},  {16.1, false}, {16.3, true}, {20, true},   {23.4, true},
        {23.7, false}, {67.4, false}, {67.7, true}, {68.2, true}, {70, false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.seconds);
        scene.t.RunUntil(m.seconds);
        // Read before the tap, which may itself change her animation. She reacts when she is
        // standing and unlocked; walking or locked, she answers with the sound.
        bool standing = mary.CurrentStateName() == "mary_stand";
        EXPECT_EQ(scene.touch->lockMaryTouch, m.locked);
        EXPECT_EQ(scene.Tap(), standing && !m.locked ? "reacts" : "hmm");
        scene.t.RunFrames(1);
    }
}

TEST(MaryTouch, ADoubleTapDoesNothing) {
    MaryScene scene;
    scene.t.RunUntil(10);
    // She must be standing here, or the "nothing" below could come from her state and not from the
    // second click.
    ASSERT_EQ(scene.director->mary->GetComponent<Animator>()->CurrentStateName(), "mary_stand");
    EXPECT_EQ(scene.Tap(2), "nothing");
    // The single tap at the same moment, with no frame run in between, shows that the click count
    // alone made the difference.
    EXPECT_EQ(scene.Tap(1), "reacts");
}

TEST(SceneManagerMary, TheLambKeepsTrottingToAndFroAcrossLaterRestartsAndStopsAtTheEnd) {
    MaryScene scene;
    SceneObject& lamb = *scene.director->lamb;
    auto& mover = *lamb.GetComponent<MoveObject>();
    struct Passage {
        double from, to;  // seconds
        float farX;       // the new point of this passage
    };
    // Each passage is watched from its own start, where the lamb's position is taken as home, to
    // its end.
    const Passage passages[] = {{6.1, 15, 1.1f}, {46.4, 61, 4.3f}, {78.6, 98.5, 6.95f}};
    for (const Passage& p : passages) {
        SCOPED_TRACE(p.farX);
        scene.t.RunUntil(p.from);
        float home = lamb.GetTransform().Position().x;
        float low = home, high = home;
        int turns = 0;
        float facing = lamb.GetTransform().Right().x;
        while (scene.t.Time() < p.to) {
            scene.t.Frame();
            float x = lamb.GetTransform().Position().x;
            low = std::min(low, x);
            high = std::max(high, x);
            float now = lamb.GetTransform().Right().x;
            // The product is negative when the lamb's right side points the other way than a frame
            // ago: 1 and then -1 gives -1, one turn.
            turns += (now * facing < 0);
            facing = now;
        }
        EXPECT_TRUE(mover.loop);
        EXPECT_TRUE(mover.reverse);
        // The larger of the two distances from home is compared, so the point may lie on either
        // side. Were home at 3 and the point at 1.1, `low` would come to about 1.1 and both sides
        // to 1.9.
        EXPECT_NEAR(std::max(std::abs(high - home), std::abs(low - home)), std::abs(p.farX - home), 0.05f);
        EXPECT_GE(turns, 2) << "to the point and back again";
    }
    // The lamb has to be at rest by now; the three seconds that follow show that it does not drift
    // on.
    scene.t.RunUntil(128);
    EXPECT_FALSE(mover.isMoving);
    EXPECT_FALSE(mover.loop);
    Vector3 stopped = lamb.GetTransform().Position();
    scene.t.RunUntil(131);
    EXPECT_NEAR(lamb.GetTransform().Position().x, stopped.x, 1e-5);
}

TEST(SceneManagerAlphabet, ListsLongerThanTheAlphabetAreHiddenWholeAndRevealedToZ) {
    TestWorld t;
    SceneObject& ground = t->CreateObject("Ground");
    SceneObject& scenery = t->CreateObject("Scenery");
    auto& scroller = scenery.AddComponent<MoveScene>();
    scroller.layers.push_back({Ref<SceneObject>(ground), 1});
    scroller.sceneLimitEnd = -1000;
    SceneObject& panel = t->CreateObject("Panel");
    // Hidden at first, so that finding it active at the end shows the director opened it.
    panel.SetActive(false);
    SceneObject& letters = t->CreateObject("Letters");
    auto& director = t->CreateObject("Director").AddComponent<SceneManagerAlphabet>();
    director.moveScene = &scroller;
    director.swipe = &scenery.AddComponent<Swipe>();
    director.nextPanel = &panel;
    // Two more than the alphabet has: indexes 0 to 25 are A to Z, and 26 and 27 must stay hidden
    // when the letters are revealed.
    for (int i = 0; i < 28; ++i) {
        director.alphabetsCaps.push_back(&t->CreateObject("Cap" + std::to_string(i), &letters));
        director.alphabetsSmall.push_back(&t->CreateObject("Small" + std::to_string(i), &letters));
    }
    director.AnimateAlphabets(3, 0);   // no such type: nothing changes
    director.AnimateAlphabets(1, 40);  // past the list: nothing either, and a line says so
    EXPECT_EQ(CountLogged(t.world(), "AnimateAlphabets: there is no letter 40 among 28"), 1);
    t.RunUntil(83);
    ASSERT_TRUE(director.swipe->enableSwipe);
    for (int i = 0; i < 28; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(director.alphabetsCaps[i]->ActiveSelf(), i < 26);
        EXPECT_EQ(director.alphabetsSmall[i]->ActiveSelf(), i < 26);
    }
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_NEAR(scroller.layers[0].speed, 2.25f, 1e-5);
    // The line logged for letter 40 does not count as an error here, or this would fail.
    EXPECT_EQ(t->FirstError(), "") << "the story's times allow for the letters past Z";
}

TEST(SceneManagerTisket, MaryEndsTheStoryWhereSheStoodFacingTheWaySheFaced) {
    TestWorld t{PLIMBLE_ASSETS_DIR};
    t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/RhymesTisket.json");
    auto& director = *t->FindComponents<SceneManagerTisket>().front();
    Transform& mary = director.character->GetTransform();
    t.RunUntil(102);
    Vector3 stood = mary.Position();
    t.RunUntil(104);
    // Turning half round about a point 0.5 to her right carries her own position to the far side
    // of it, 2 x 0.5 = 1 unit along.
    EXPECT_NEAR(mary.Position().x, stood.x + 1, 1e-4) << "turned round half a unit to her right";
    EXPECT_NEAR(mary.Right().x, -1, 1e-4);
    EXPECT_EQ(director.moveScene->moveDirection, 1);
    t.RunUntil(152);
    // The turn back undoes that shift, so she must be where she stood at 102 seconds and not a
    // unit beside it.
    EXPECT_NEAR(mary.Position().x, stood.x, 1e-4);
    EXPECT_NEAR(mary.Position().y, stood.y, 1e-4);
    EXPECT_NEAR(mary.Right().x, 1, 1e-4);
    EXPECT_EQ(director.moveScene->moveDirection, -1);
}

TEST(SceneManagerFarmerDell, NoOneShowsTwiceAndEveryoneRidesOnAtTheEnd) {
    TestWorld t{PLIMBLE_ASSETS_DIR};
    t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/RhymesFarmerDell.json");
    auto& d = *t->FindComponents<SceneManagerFarmerDell>().front();
    // Each character exists twice, as a rider on the trailer and as a figure standing by the road.
    const std::pair<const Ref<SceneObject>*, const Ref<SceneObject>*> pairs[] = {
        {&d.trailerWife, &d.wife}, {&d.trailerChild, &d.child}, {&d.trailerNurse, &d.nurse}, {&d.trailerCow, &d.cow},
        {&d.trailerDog, &d.dog},   {&d.trailerCat, &d.cat},     {&d.trailerMouse, &d.mouse}};
    int boarded = 0;
    while (t.Time() < 111) {
        t.Frame();
        int riding = 0;
        for (const auto& [rider, standing] : pairs) {
            const bool onTrailer = (*rider)->ActiveSelf();
            // Unequal flags mean that one of the two is shown: in no frame may a character appear
            // twice, nor be missing altogether.
            EXPECT_NE(onTrailer, (*standing)->ActiveSelf()) << (*standing)->Name() << " at " << t.Time();
            riding += onTrailer;
        }
        // The most riders seen in a single frame. It could be reached and lost again, so the end
        // state is checked separately below.
        boarded = std::max(boarded, riding);
    }
    EXPECT_EQ(boarded, 7);
    for (const auto& [rider, standing] : pairs) {
        EXPECT_TRUE((*rider)->ActiveSelf());
        EXPECT_FALSE((*standing)->ActiveSelf());
    }
}

TEST(SceneManagerYankee, TakesItsBreakAt94AndHandsOverAt125) {
    TestWorld t{PLIMBLE_ASSETS_DIR};
    t->Scenes().LoadFileNow(PLIMBLE_ASSETS_DIR "/scenes/RhymesYankee.json");
    auto& d = *t->FindComponents<SceneManagerYankee>().front();
    t.RunUntil(94.2);
    EXPECT_EQ(CountLogged(t.world(), "Break"), 1);
    // Either will do after the break: the scene is scrolling, or it has already come to its limit.
    EXPECT_TRUE(d.moveScene->isMoving || d.moveScene->isSceneLimitReached);
    t.RunUntil(124.9);
    EXPECT_FALSE(d.swipe->enableSwipe);
    t.RunUntil(125.3);
    EXPECT_TRUE(d.swipe->enableSwipe);
    // Still one, so the break was not taken again before the hand-over.
    EXPECT_EQ(CountLogged(t.world(), "Break"), 1);
}

}  // namespace
}  // namespace plimble
