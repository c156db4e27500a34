// The nine rhyme scenes from their real files, each story run to its end at 60 frames a
// second: the hand-over comes on time, every time the story marks holds (a wrong Mark is an
// engine error), swipes during the story change nothing, and after it
// swipes walk the scene at the speed the story left, turn the character about its pivot,
// remove the hint, and stop at the scene's end.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "motion/MoveScene.h"
#include "motion/Swipe.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "rhymes/SceneManagerAlphabet.h"
#include "rhymes/SceneManagerMary.h"
#include "rhymes/SceneManagerSkipTo.h"
#include "rhymes/SceneManagerTisket.h"
#include "rhymes/SceneManagerYankee.h"
#include "rhymes/SceneManagerTwinkle.h"
#include "rhymes/SceneManagerRow.h"
#include "rhymes/SceneManagerOldMcDon.h"
#include "rhymes/SceneManagerFarmerDell.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr double kFrame = 1.0 / 60;

// Bool parameters of the character's animator and their values.
using Pose = std::vector<std::pair<const char*, bool>>;

struct Story {
    const char* scene;
    const char* handOver;        // the line the story logs as it hands over
    double seconds;              // when, by the timetable
    int waits;                   // waits before it, each of which may end a frame late
    double handOverAfterLine;    // seconds from that line to the hand-over itself
    double quiet;                // a moment of the story when the scroller stands still
    float walkSpeedFactor;       // layer speeds after the story, over the authored ones
    Pose walking{}, standing{};  // the animator's parameters on a walk and at rest
    // What turns on a swipe (null: nothing does), and the animator that walks.
    std::function<SceneObject*(World&)> character{};
    std::function<Animator*(World&)> animator{};
    // The x of the pivot of the first turn to face left.
    std::function<float(Vector3 director, Vector3 character)> pivotX{};
    // Whether the character keeps to its place between turns (a path moves it on its own).
    bool standsStill = true;
};

// Failure messages name the scene.
void PrintTo(const Story& story, std::ostream* out) { *out << story.scene; }

template <class D>
D* DirectorOf(World& world) {
    auto directors = world.FindComponents<D>();
    return directors.empty() ? nullptr : directors.front();
}

template <class D>
Animator* AnimatorOf(World& world) {
    SceneObject* character = DirectorOf<D>(world)->character.Get();
    return character ? character->GetComponent<Animator>() : nullptr;
}

float OwnX(Vector3, Vector3 character) { return character.x; }

const std::vector<Story>& Stories() {
    const Pose skipping{{"idle", false}, {"jump", true}}, resting{{"idle", true}, {"jump", false}};
    const Pose walking{{"idle", false}, {"walk", true}}, standing{{"idle", true}, {"walk", false}};
    static const std::vector<Story> stories = {
        {.scene = "RhymesMary", .handOver = "Song End", .seconds = 127.71, .waits = 26, .handOverAfterLine = 0,
         .quiet = 10, .walkSpeedFactor = 1, .walking = skipping, .standing = resting,
         .character = [](World& w) { return DirectorOf<SceneManagerMary>(w)->mary.Get(); },
         .animator = [](World& w) { return DirectorOf<SceneManagerMary>(w)->mary->GetComponent<Animator>(); },
         .pivotX = [](Vector3 director, Vector3) { return director.x; }},
        {.scene = "RhymesABCSong", .handOver = "Swipe Enabled", .seconds = 81.4, .waits = 110, .handOverAfterLine = 0,
         .quiet = 1, .walkSpeedFactor = 2.25f},
        {.scene = "RhymesSkipToMy", .handOver = "enable swipe", .seconds = 165.6, .waits = 19, .handOverAfterLine = 0,
         .quiet = 10, .walkSpeedFactor = 3, .walking = skipping, .standing = resting,
         .character = [](World& w) { return DirectorOf<SceneManagerSkipTo>(w)->character.Get(); },
         .animator = [](World& w) { return DirectorOf<SceneManagerSkipTo>(w)->character->GetComponent<Animator>(); },
         .pivotX = [](Vector3 director, Vector3) { return director.x - 2; }},
        {.scene = "RhymesTisket", .handOver = "enable swipe", .seconds = 154.8, .waits = 15, .handOverAfterLine = 0,
         .quiet = 20, .walkSpeedFactor = 1, .walking = walking, .standing = standing,
         .character = [](World& w) { return DirectorOf<SceneManagerTisket>(w)->character.Get(); },
         .animator = [](World& w) { return DirectorOf<SceneManagerTisket>(w)->character->GetComponent<Animator>(); },
         .pivotX = [](Vector3, Vector3 character) { return character.x + 0.5f; }},
        {.scene = "RhymesFarmerDell", .handOver = "100 Sec - scene stop", .seconds = 107, .waits = 17,
         .handOverAfterLine = 3, .quiet = 1, .walkSpeedFactor = 1, .walking = {{"idle", false}}, .standing = {{"idle", true}},
         .character = [](World& w) { return DirectorOf<SceneManagerFarmerDell>(w)->tractor->Parent(); },
         .animator = [](World& w) { return DirectorOf<SceneManagerFarmerDell>(w)->tractor->GetComponent<Animator>(); },
         .pivotX = OwnX},
        {.scene = "RhymesMcDonald", .handOver = "Swipe Enabled", .seconds = 140, .waits = 14, .handOverAfterLine = 0,
         .quiet = 7, .walkSpeedFactor = 2, .walking = walking, .standing = standing,
         .character = [](World& w) { return DirectorOf<SceneManagerOldMcDon>(w)->character.Get(); },
         .animator = AnimatorOf<SceneManagerOldMcDon>, .pivotX = OwnX},
        {.scene = "RhymesTwinkle", .handOver = "Swipe Enabled", .seconds = 136, .waits = 1, .handOverAfterLine = 0,
         .quiet = 10, .walkSpeedFactor = 3,
         .character = [](World& w) { return DirectorOf<SceneManagerTwinkle>(w)->character.Get(); },
         .pivotX = [](Vector3, Vector3 character) { return character.x + 0.8f; }, .standsStill = false},
        {.scene = "RhymesRow", .handOver = "enable swipe", .seconds = 123, .waits = 1, .handOverAfterLine = 0,
         .quiet = 10, .walkSpeedFactor = 2, .walking = {{"idle", true}, {"wait", false}},
         .standing = {{"idle", true}, {"wait", true}},
         .character = [](World& w) { return DirectorOf<SceneManagerRow>(w)->character.Get(); },
         .animator = [](World& w) { return DirectorOf<SceneManagerRow>(w)->boyAnimator.Get(); },
         .pivotX = [](Vector3, Vector3 character) { return character.x - 3; }, .standsStill = false},
        {.scene = "RhymesYankee", .handOver = "Swipe Enabled", .seconds = 125, .waits = 11, .handOverAfterLine = 0,
         .quiet = 3, .walkSpeedFactor = 3, .walking = walking, .standing = standing,
         .character = [](World& w) { return DirectorOf<SceneManagerYankee>(w)->character.Get(); },
         .animator = AnimatorOf<SceneManagerYankee>, .pivotX = OwnX},
    };
    return stories;
}

// One rhyme scene loaded from its file, and a finger to swipe with.
struct RhymeRig {
    explicit RhymeRig(const Story& s) : story(s) {
        t->Scenes().LoadFileNow(std::string(PLIMBLE_ASSETS_DIR "/scenes/") + s.scene + ".json");
        auto directors = t->FindComponents<RhymeDirector>();
        EXPECT_EQ(directors.size(), 1u);
        if (directors.empty()) return;
        director = directors.front();
        scroller = director->moveScene.Get();
        for (const SceneLayer& layer : scroller->layers) authoredSpeeds.push_back(layer.speed);
        ownChildren = director->Object().ChildCount();
    }

    // A horizontal drag of 300 pixels over two frames, then the finger lifts.
    void SwipeBy(float dx) {
        Finger({{0, {640 - dx / 2, 360}, TouchPhase::Began}});
        Finger({{0, {640 + dx / 2, 360}, TouchPhase::Moved}});
        Finger({{0, {640 + dx / 2, 360}, TouchPhase::Ended}});
        Finger({});
    }
    void SwipeLeft() { SwipeBy(-300); }
    void SwipeRight() { SwipeBy(300); }
    void Finger(std::vector<Touch> touches) {
        t->GetInput().SetTouches(std::move(touches));
        t.Frame();
    }

    // The game time of the first line that ends in `message`.
    std::optional<double> LoggedAt(const std::string& message) {
        for (const std::string& line : t->GetLog().Lines()) {
            if (!line.ends_with(" " + message)) continue;
            double seconds = 0;
            if (std::sscanf(line.c_str(), "%lf", &seconds) == 1) return seconds;
        }
        return std::nullopt;
    }
    [[nodiscard]] SceneObject& LastLayer() const { return *scroller->layers.back().layer; }
    // The hint is the one child the director gains.
    [[nodiscard]] size_t HintCount() const { return director->Object().ChildCount() - ownChildren; }

    const Story& story;
    TestWorld t{PLIMBLE_ASSETS_DIR};
    RhymeDirector* director = nullptr;
    MoveScene* scroller = nullptr;
    std::vector<float> authoredSpeeds;
    size_t ownChildren = 0;
};

class RhymeStory : public ::testing::TestWithParam<Story> {};

// Each parameter of `pose` has its value on `animator`.
void ExpectPose(const Animator* animator, const Pose& pose, const char* when) {
    if (!animator) return;
    for (const auto& [parameter, value] : pose) EXPECT_EQ(animator->GetBool(parameter), value) << parameter << " " << when;
}

TEST_P(RhymeStory, HandsOverOnTimeAndThenTheChildWalksTheScene) {
    const Story& story = GetParam();
    RhymeRig rig(story);
    ASSERT_NE(rig.director, nullptr);
    SceneObject* character = story.character ? story.character(rig.t.world()) : nullptr;
    Animator* animator = story.animator ? story.animator(rig.t.world()) : nullptr;

    // A swipe while the story plays is not the child's to make.
    rig.t.RunUntil(story.quiet);
    ASSERT_FALSE(rig.scroller->isMoving);
    Vector3 before = character ? character->GetTransform().Position() : Vector3{};
    rig.SwipeRight();
    rig.SwipeLeft();
    EXPECT_FALSE(rig.scroller->isMoving);
    EXPECT_FALSE(rig.director->swipe->enableSwipe);
    if (character && story.standsStill) {
        EXPECT_NEAR(character->GetTransform().Position().x, before.x, 1e-5);
    }

    // The hand-over, no earlier than the timetable and no later than a frame per wait.
    const double deadline = story.seconds + story.waits * kFrame + 1e-3;
    while (!rig.LoggedAt(story.handOver) && rig.t.Time() < deadline + 1) rig.t.Frame();
    std::optional<double> logged = rig.LoggedAt(story.handOver);
    ASSERT_TRUE(logged);
    EXPECT_GE(*logged, story.seconds - 1e-3);
    EXPECT_LE(*logged, deadline);
    while (!rig.director->swipe->enableSwipe && rig.t.Time() < *logged + story.handOverAfterLine + 2 * kFrame) rig.t.Frame();
    EXPECT_TRUE(rig.director->swipe->enableSwipe);
    EXPECT_GE(rig.t.Time(), *logged + story.handOverAfterLine - 1e-3);
    EXPECT_EQ(rig.t->FirstError(), "");
    EXPECT_TRUE(rig.director->nextPanel->ActiveSelf());
    EXPECT_EQ(rig.HintCount(), 1u);
    for (size_t i = 0; i < rig.authoredSpeeds.size(); ++i)
        EXPECT_NEAR(rig.scroller->layers[i].speed, rig.authoredSpeeds[i] * story.walkSpeedFactor, 1e-4) << i;
    rig.t.RunFrames(2);
    EXPECT_FALSE(rig.scroller->isMoving);
    ExpectPose(animator, story.standing, "after the story");

    // A swipe to the left scrolls the layers left at the speed the story left.
    rig.SwipeLeft();
    ASSERT_TRUE(rig.scroller->isMoving);
    EXPECT_EQ(rig.scroller->moveDirection, -1);
    ExpectPose(animator, story.walking, "walking");
    float x0 = rig.LastLayer().GetTransform().Position().x;
    rig.t.Frame();
    EXPECT_NEAR(rig.LastLayer().GetTransform().Position().x - x0, -rig.scroller->layers.back().speed * kFrame, 1e-4);
    EXPECT_EQ(rig.HintCount(), story.scene == std::string("RhymesTisket") ? 0u : 1u);
    rig.t.RunUntil(rig.t.Time() + rig.director->timeMoveAfterSwipe + 0.1);
    EXPECT_FALSE(rig.scroller->isMoving);
    ExpectPose(animator, story.standing, "at the end of a walk");

    // A swipe to the right turns the character about its pivot and removes the hint.
    Vector3 standing = character ? character->GetTransform().Position() : Vector3{};
    float pivot = character ? story.pivotX(rig.director->GetTransform().Position(), standing) : 0;
    rig.SwipeRight();
    EXPECT_EQ(rig.HintCount(), 0u);
    EXPECT_EQ(rig.scroller->moveDirection, 1);
    if (character && story.standsStill) {
        EXPECT_NEAR(character->GetTransform().Position().x, 2 * pivot - standing.x, 1e-4);
    }
    if (character) {
        EXPECT_NEAR(character->GetTransform().Right().x, -1, 1e-4);
    }

    // Walking right goes on, swipe after swipe, until the scene's start stops it.
    for (int i = 0; i < 3000 && !rig.scroller->isSceneLimitReached; ++i) {
        rig.SwipeRight();
        rig.t.RunFrames(10);
    }
    ASSERT_TRUE(rig.scroller->isSceneLimitReached);
    rig.t.RunFrames(2);
    EXPECT_FALSE(rig.scroller->isMoving);
    ExpectPose(animator, story.standing, "at the scene's start");
}

INSTANTIATE_TEST_SUITE_P(Scenes, RhymeStory, ::testing::ValuesIn(Stories()),
                         [](const ::testing::TestParamInfo<Story>& story) { return std::string(story.param.scene); });

}  // namespace
}  // namespace plimble
