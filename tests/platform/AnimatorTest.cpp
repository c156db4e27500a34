// Animation: controllers moving between states on their parameters, clips posing objects
// and calling operations through their events, and files that say what is wrong with them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/Instantiate.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/inspect/StateDump.h"
#include "testing/MemoryAssetReader.h"
#include "platform/services/Services.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Drives an Animator through its public parameters and checks the state, the object's pose and the
// calls made by clip events after a known number of 1/60 s frames. The fixture holds a test world
// and a probe component that records the calls in order, so a test builds its actor first, sets
// parameters, runs frames and then compares. Two tests bypass the Animator and call a clip's
// FireEvents and Apply directly with chosen times. The last two need no world: they feed faulty
// JSON from memory to the controller and clip loaders and compare the error text.
constexpr float kFrame = 1.0f / 60;  // seconds: TestWorld's frame

// The operations the test clips' events call.
class AnimEventProbe : public Component {
public:
    // Clip events find their target by these strings, so they must match the names written in the
    // test clips. StartSound takes an int, which is why an event passing the text "loud" to it is
    // refused with a warning instead of being recorded.
    static void Describe(ComponentType::Builder<AnimEventProbe>& type) {
        type.Operation("Begin", &AnimEventProbe::Begin)
            .Operation("StartSound", &AnimEventProbe::StartSound)
            .Operation("OnAnimationComplete", &AnimEventProbe::OnAnimationComplete);
    }
    void Begin() { calls.push_back("Begin"); }
    void StartSound(int index) { calls.push_back("StartSound " + std::to_string(index)); }
    void OnAnimationComplete() { calls.push_back("OnAnimationComplete"); }
    // Calls in the order they arrived, with the argument appended where there is one. Tests
    // compare the whole list, so an extra, missing or reordered call fails them.
    std::vector<std::string> calls;
};

// Sets its animator's parameters while it is created, as a director does before any frame.
class AnimParameterProbe : public Component {
public:
    // Nothing in the code assigns the reference; registering it as a field lets the anim_stage
    // template fill it in.
    static void Describe(ComponentType::Builder<AnimParameterProbe>& type) {
        type.Field("animator", &AnimParameterProbe::animator);
    }
    Ref<Animator> animator;

protected:
    // Leaves idle false and index 3 before any frame has run, which makes both ways out of the
    // stand state ready at once.
    void OnCreate() override {
        animator->SetBool("idle", false);
        animator->SetInteger("index", 3);
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the component registry is global to the process. The
        // function-local static runs the registration on the first call only, so the same names
        // are not added again for later tests.
        static bool registered = [] {
            testing::RegisterTestComponents();
            ComponentRegistry::Global().Add<AnimEventProbe>("AnimEventProbe");
            ComponentRegistry::Global().Add<AnimParameterProbe>("AnimParameterProbe");
            return true;
        }();
        (void)registered;
    }

    Assets& GetAssets() { return *t->GetServices().assets; }

    // An object with an event probe and an Animator running anim_actor, before its first frame.
    Animator& MakeActor() {
        SceneObject& o = t->CreateObject("Actor");
        probe = &o.AddComponent<AnimEventProbe>();
        Animator& animator = o.AddComponent<Animator>();
        animator.controller = GetAssets().Get<AnimatorController>("anim_actor");
        return animator;
    }

    // Counts log lines that hold both the warning prefix and `about`; each match adds a bool as 0
    // or 1. `about` may be any fragment of the message. Expecting exactly 1 checks two things at
    // once: that the warning was given and that it was not repeated.
    [[nodiscard]] size_t Warnings(const std::string& about) {
        size_t n = 0;
        for (const std::string& line : t.world().GetLog().Lines())
            n += line.find("[engine] warning: ") != std::string::npos && line.find(about) != std::string::npos;
        return n;
    }

    // GoogleTest builds a new fixture for each test, so objects and frames from one test do not
    // reach the next.
    TestWorld t;
    // Null until a test calls MakeActor or adds a probe itself.
    AnimEventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, ParametersSetWhileTheSceneIsCreatedDriveTheFirstFrame) {
    SceneObject& stage = Instantiate(*GetAssets().Get<Template>("anim_stage"));
    Animator* animator = stage.FindChild("Actor")->GetComponent<Animator>();
    // The director's OnCreate ran before the Animator's: its values were kept.
    EXPECT_FALSE(animator->GetBool("idle"));
    EXPECT_EQ(animator->GetInteger("index"), 3);
    // Setting parameters does not change the state by itself: the animator is still in its default
    // state until a frame steps it.
    EXPECT_EQ(animator->CurrentStateName(), "stand");

    t.Frame();
    EXPECT_EQ(animator->CurrentStateName(), "walk");  // stand -> walk is listed before stand -> high
    EXPECT_TRUE(animator->IsInState("walk"));
    EXPECT_FALSE(animator->IsInState("stand"));

    // The dump is searched by object path, and the Animator is expected as the object's first
    // component. If the path is not found, `fields` stays a null Json and the comparison fails. A
    // trigger is dumped as a bool, here false because it is not set.
    Json dump = DumpState(t.world());
    Json fields;
    for (const Json& o : dump["objects"])
        if (o["path"] == "Stage/Actor") fields = o["components"][0]["fields"];
    EXPECT_EQ(fields, Json::parse(R"({"controller": "anim_actor", "state": "walk",
                                      "parameters": {"idle": false, "index": 3, "touch": false}})"));
}

// Walks one animator through a table of parameter changes, one frame after each, to show that
// conditions are checked against the current state and that at most one transition is taken per
// frame.
TEST_F(AnimatorTest, BoolAndIntConditionsChooseOneTransitionAFrame) {
    Animator& animator = MakeActor();
    SceneObject& actor = animator.Object();
    struct Step {
        std::function<void(Animator&)> change;
        const char* state;  // after the next frame
    };
    // The steps build on each other, so their order matters. index stays 3 from the third step on:
    // when idle turns true, the animator goes from walk to stand in one frame, and the next step,
    // which changes nothing, takes it on to high. An index of 1 does not leave high, but 0 does.
    const Step steps[] = {
        {[](Animator&) {}, "stand"},
        {[](Animator& a) { a.SetBool("idle", false); }, "walk"},
        {[](Animator& a) { a.SetInteger("index", 3); }, "walk"},  // walk has no way to high
        {[](Animator& a) { a.SetBool("idle", true); }, "stand"},  // and not on to high in the same frame
        {[](Animator&) {}, "high"},
        {[](Animator& a) { a.SetInteger("index", 1); }, "high"},  // less than 1 only
        {[](Animator& a) { a.SetInteger("index", 0); }, "stand"},
        {[](Animator& a) { a.SetBool("idle", false); }, "walk"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change(animator);
        t.Frame();
        EXPECT_EQ(animator.CurrentStateName(), steps[i].state) << "step " << i;
    }
    // Entering a state plays its clip from 0; walk moves one unit a second from there.
    EXPECT_EQ(animator.StateTime(), 0);
    EXPECT_EQ(actor.GetTransform().LocalPosition().x, 0);
    // The frame that enters a state does not advance its clock, so these 30 frames give 30/60 =
    // 0.5 s, and at one unit a second x is 0.5.
    t.RunFrames(30);
    EXPECT_NEAR(animator.StateTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(actor.GetTransform().LocalPosition().x, 0.5f, 1e-5f);

    // high plays the same clip at double speed.
    animator.SetBool("idle", true);
    animator.SetInteger("index", 5);
    t.RunFrames(2);  // walk -> stand -> high
    ASSERT_EQ(animator.CurrentStateName(), "high");
    // StateTime counts clip time, not elapsed time: 15 frames are 0.25 s, which at double speed is
    // 0.5 s of the clip and the same x as 30 frames of walk.
    t.RunFrames(15);
    EXPECT_NEAR(animator.StateTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(actor.GetTransform().LocalPosition().x, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Animator& animator = MakeActor();
    // Each wrong use is made twice, so the counts of 1 below prove that the repeat stayed silent.
    // An unknown name, a bool set as an int and a trigger read as an int are three separate
    // warnings.
    for (int i = 0; i < 2; ++i) {
        animator.SetBool("run", true);
        animator.SetInteger("idle", 4);
        EXPECT_EQ(animator.GetInteger("touch"), 0);
    }
    EXPECT_FALSE(animator.GetBool("run"));
    // The refused integer 4 left the bool at its value of true. Had it become false, the frame
    // below would have moved the animator to walk.
    EXPECT_TRUE(animator.GetBool("idle"));
    EXPECT_EQ(Warnings("Animator on Actor: controller \"anim_actor\" has no parameter \"run\""), 1u);
    EXPECT_EQ(Warnings("Animator on Actor: \"idle\" is a bool parameter, not an int"), 1u);
    EXPECT_EQ(Warnings("\"touch\" is a trigger parameter"), 1u);
    t.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "stand");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    Animator& animator = MakeActor();
    animator.SetTrigger("touch");
    // Resetting withdraws a trigger that no transition has used yet, so the next frame finds
    // nothing to fire.
    animator.ResetTrigger("touch");
    t.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "stand");

    animator.SetTrigger("touch");
    animator.SetBool("idle", false);  // "any" transitions are tried first
    // GetBool also reads a trigger, giving true while it is set. It is used here to see when the
    // transition consumes it.
    EXPECT_TRUE(animator.GetBool("touch"));
    t.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "touched");
    EXPECT_FALSE(animator.GetBool("touch"));

    // Set again while touched: "any" does not re-enter the state playing, so the trigger
    // waits through the clip and fires the step after touched has gone back to stand.
    animator.SetBool("idle", true);
    animator.SetTrigger("touch");
    // The clock was 0 on the frame that entered touched, so 29 more frames reach 29/60 = 0.483 s,
    // just short of the exit time of 0.5 s.
    t.RunFrames(29);
    EXPECT_EQ(animator.CurrentStateName(), "touched");
    EXPECT_TRUE(animator.GetBool("touch"));
    t.Frame();  // 0.5 s played: the exit time of touched -> stand
    EXPECT_EQ(animator.CurrentStateName(), "stand");
    EXPECT_TRUE(animator.GetBool("touch"));
    // Returning to stand used up the previous frame's single transition. Only now, with another
    // state playing, can the waiting trigger fire and be consumed.
    t.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "touched");
    EXPECT_FALSE(animator.GetBool("touch"));
}

// Follows one pass of the touch clip frame by frame. Entering the state calls nothing; the steps
// after it call the events whose times they reach, including the one at the very end.
TEST_F(AnimatorTest, EventsCallTheNamedOperationsOfTheObjectsComponents) {
    Animator& animator = MakeActor();
    animator.SetTrigger("touch");  // before the first frame
    t.Frame();
    ASSERT_EQ(animator.CurrentStateName(), "touched");
    EXPECT_TRUE(probe->calls.empty());
    t.Frame();  // the clip's first step calls the event at 0
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Begin"});
    // Together with the frame before, this makes 29 steps. They also pass the faulty events at 0.2
    // s and 0.3 s, which leave no entry in `calls`, so only StartSound 3 is added.
    t.RunFrames(28);  // 0.483 s into the clip
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "StartSound 3"}));
    t.Frame();  // the event at the clip's end fires on the step its exit time is met
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Begin", "StartSound 3", "OnAnimationComplete"}));
    EXPECT_EQ(animator.CurrentStateName(), "stand");
    EXPECT_EQ(animator.GetTransform().LocalScale(), (Vector3{2, 2, 1}));  // the clip's last pose stays

    // Played again: the same calls; each faulty event was reported once only.
    animator.SetTrigger("touch");
    // One frame enters touched and 30 steps play its 0.5 s, which adds the same three calls to the
    // first three.
    t.RunFrames(31);
    EXPECT_EQ(probe->calls.size(), 6u);
    EXPECT_EQ(Warnings("animation clip \"anim_touch\": the event at 0.3 s calls \"Dance\", which no component of "
                       "\"Actor\" has; the event is ignored"),
              1u);
    EXPECT_EQ(Warnings("the event at 0.2 s calls \"StartSound\", which cannot take the argument \"loud\""), 1u);
}

// Checks that a disabled animator neither changes state, nor advances its clock, nor writes to the
// transform, and that enabling it continues the clip instead of restarting it.
TEST_F(AnimatorTest, DisabledAnimatorFreezesAndGoesOnFromWhereItWas) {
    Animator& animator = MakeActor();
    Transform& transform = animator.GetTransform();
    animator.SetBool("idle", false);
    t.RunFrames(11);  // entered walk, then 10 steps
    ASSERT_EQ(animator.CurrentStateName(), "walk");
    const float x = transform.LocalPosition().x;
    EXPECT_NEAR(x, 10 * kFrame, 1e-5f);

    // From here on idle is true, which would take a running animator from walk to stand, and y is
    // set by hand, so both a transition and a fresh pose would show up in the checks below.
    animator.SetEnabled(false);
    animator.SetBool("idle", true);
    Vector3 moved = transform.LocalPosition();
    moved.y = 7;
    transform.SetLocalPosition(moved);
    t.RunFrames(20);
    EXPECT_EQ(animator.CurrentStateName(), "walk");  // no transition while frozen
    EXPECT_EQ(transform.LocalPosition(), (Vector3{x, 7, 0}));

    // Must be undone before enabling, or the next frame would leave walk and the resumed clip time
    // could not be measured.
    animator.SetBool("idle", false);
    animator.SetEnabled(true);
    t.Frame();
    // Ten steps before the pause and one after it make 11/60 s; the 20 disabled frames are not
    // caught up.
    EXPECT_NEAR(animator.StateTime(), 11 * kFrame, 1e-5f);
    EXPECT_NEAR(transform.LocalPosition().x, 11 * kFrame, 1e-5f);
}

// Calls FireEvents directly with chosen intervals. The object has no Animator, so nothing else can
// add calls to the probe.
TEST_F(AnimatorTest, LoopingClipCallsItsEventsOncePerLapCrossed) {
    SceneObject& o = t->CreateObject("Actor");
    probe = &o.AddComponent<AnimEventProbe>();
    auto loop = GetAssets().Get<AnimationClip>("anim_loop");   // 0.5 s: Begin at 0, StartSound 7 at 0.4
    auto once = GetAssets().Get<AnimationClip>("anim_touch");  // 0.5 s, not looping
    struct Case {
        // Borrowed from `loop` and `once`, which must stay in scope while the table is used.
        const AnimationClip* clip;
        // Seconds since the clip started, not wrapped to its length: a looping clip gets times
        // beyond 0.5 s as they are.
        float from, to;
        // An interval normally leaves out its start, because the step before already covered that
        // time. Only with this set does an event at exactly `from` fire, as the one at 0 must when
        // a clip begins.
        bool includeFrom;
        std::vector<std::string> calls;
    };
    // For the looping clip, Begin falls on each multiple of 0.5 s and StartSound 0.4 s after it.
    // So 0.45 to 1.05 crosses Begin at 0.5, StartSound at 0.9 and Begin at 1.0. Likewise 100.3 is
    // 0.3 s into a lap, and the interval reaches the StartSound at 100.4. The clip that does not
    // loop calls its end event once on passing 0.5 and nothing when started from there.
    const Case cases[] = {
        {loop.get(), 0, 0.1f, true, {"Begin"}},
        {loop.get(), 0, 0.1f, false, {}},
        {loop.get(), 0.3f, 0.45f, false, {"StartSound 7"}},
        {loop.get(), 0.4f, 0.5f, false, {"Begin"}},  // (from, to]: 0.4 was the last step's
        // A sum of frame times a hair short of an event still reaches it, and only once.
        {loop.get(), 0.3f, 0.4f - 1e-6f, false, {"StartSound 7"}},
        {loop.get(), 0.4f - 1e-6f, 0.45f, false, {}},
        {loop.get(), 0.45f, 1.05f, false, {"Begin", "StartSound 7", "Begin"}},
        {loop.get(), 100.3f, 100.45f, false, {"StartSound 7"}},
        {once.get(), 0.45f, 3, false, {"OnAnimationComplete"}},  // no laps after the end
        {once.get(), 0.5f, 3, false, {}},
    };
    for (const Case& c : cases) {
        probe->calls.clear();
        c.clip->FireEvents(*probe, c.from, c.to, c.includeFrom);
        EXPECT_EQ(probe->calls, c.calls) << c.clip->name << " from " << c.from << " to " << c.to;
    }
}

// Poses a small hierarchy at chosen times without an Animator or frames. Position, rotation, scale
// and color blend between keys, while sprite and activation keep the last key's value until the
// next one.
TEST_F(AnimatorTest, ClipTracksInterpolateTransformsAndHoldSpritesAndActivation) {
    SceneObject& puppet = t->CreateObject("Puppet");
    // Builds Puppet, Body and Face as a chain, because the clip names its second target by the
    // path "Body/Face" below the object being posed.
    SceneObject& face = t->CreateObject("Face", &t->CreateObject("Body", &puppet));
    auto& renderer = face.AddComponent<SpriteRenderer>();
    auto clip = GetAssets().Get<AnimationClip>("anim_pose");
    struct Case {
        float time;
        Vector3 position;
        float zDegrees;
        float scaleX;
        const char* sprite;
        float fade;  // green, blue and alpha
        bool isActive;
    };
    // The blended values are linear in time. At 0.25 s the position is a quarter of (2, 4, 0),
    // which is (0.5, 1, 0), the angle is 90 * 0.25 = 22.5 degrees, x scale is 1 + 2 * 0.25 = 1.5
    // and the fade is 1 - 0.25 = 0.75. The last row goes back in time, so a pose may depend only
    // on the time given, not on the one applied before.
    const Case cases[] = {
        {0, {0, 0, 0}, 0, 1, "anim_open", 1, true},
        {0.2f, {0.4f, 0.8f, 0}, 18, 1.4f, "anim_open", 0.8f, true},
        {0.25f, {0.5f, 1, 0}, 22.5f, 1.5f, "anim_open", 0.75f, false},
        {0.5f, {1, 2, 0}, 45, 2, "anim_shut", 0.5f, false},
        {0.75f, {1.5f, 3, 0}, 67.5f, 2.5f, "anim_shut", 0.25f, true},
        {1, {2, 4, 0}, 90, 3, "anim_shut", 0, true},
        {5, {2, 4, 0}, 90, 3, "anim_shut", 0, true},  // held at the end
        {0.1f, {0.2f, 0.4f, 0}, 9, 1.2f, "anim_open", 0.9f, true},  // and back again
    };
    for (const Case& c : cases) {
        // Has to reach Face even while it is inactive: the rows at 0.25 and 0.5 s switch it off,
        // and the row at 0.75 s expects the clip to switch it on again.
        clip->Apply(puppet, c.time);
        const Transform& tr = puppet.GetTransform();
        SCOPED_TRACE("at " + std::to_string(c.time) + " s");
        EXPECT_NEAR(Distance(tr.LocalPosition(), c.position), 0, 1e-5f);
        EXPECT_NEAR(Angle(tr.LocalRotation(), Quaternion::Euler(0, 0, c.zDegrees)), 0, 0.05f);
        EXPECT_NEAR(Distance(tr.LocalScale(), {c.scaleX, 1, 1}), 0, 1e-5f);
        ASSERT_TRUE(renderer.sprite);
        EXPECT_EQ(renderer.sprite->name, c.sprite);
        EXPECT_NEAR(renderer.color.g, c.fade, 1e-5f);
        EXPECT_NEAR(renderer.color.a, c.fade, 1e-5f);
        EXPECT_EQ(renderer.color.r, 1);
        EXPECT_EQ(face.ActiveSelf(), c.isActive);
    }

    // A pose for an object without the clip's descendants skips their track, warning once.
    SceneObject& bare = t->CreateObject("Bare");
    clip->Apply(bare, 0.5f);
    clip->Apply(bare, 0.6f);
    // The track for the object itself is still applied although the other one is skipped: y is 4 *
    // 0.6 = 2.4.
    EXPECT_NEAR(bare.GetTransform().LocalPosition().y, 2.4f, 1e-5f);
    EXPECT_EQ(Warnings("animation clip \"anim_pose\" animates \"Body/Face\", which is not below \"Bare\""), 1u);
}

// Returns the loader's message, or "no error" when loading succeeds, so a file wrongly accepted
// shows up as a plain text mismatch. Only AssetError is caught; another kind of exception escapes
// and fails the test.
template <class T>
std::string LoadError(Assets& assets, const std::string& name) {
    try {
        (void)T::Load(assets, name);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "no error";
}

TEST(AnimatorController, LoadErrorsNameTheFileAndTheItem) {
    // Shared between the test and `assets`, so files put into its map later are seen by the loads
    // that follow.
    auto reader = std::make_shared<MemoryAssetReader>();
    Assets assets("mem", reader);
    // A valid clip for state "a" to refer to, so that the loader gets as far as the fault each
    // case is about.
    reader->files["mem/anim/fine.clip.json"] = R"({"length": 1})";
    // An unfinished JSON object ending in a comma: a case appends its last member and the closing
    // brace.
    const std::string head = R"({"parameters": [{"name": "idle", "type": "bool"}, {"name": "index", "type": "int"},
                                                 {"name": "touch", "type": "trigger"}],
                                 "states": [{"name": "a", "clip": "fine"}, {"name": "b"}], )";
    struct Case {
        std::string text;
        std::string error;  // after "<file>: "
    };
    // Items without a name of their own, such as transitions and conditions, are counted from 1 in
    // the messages. The cases about unknown states give an exitTime so that the missing conditions
    // are not a second fault. "any" is accepted as a source but not as a target.
    const Case cases[] = {
        {head + R"("transitions": [{"from": "a", "to": "jump", "exitTime": 1}]})",
         "transition 1: to: unknown state \"jump\""},
        {head + R"("transitions": [{"from": "c", "to": "b", "exitTime": 1}]})",
         "transition 1: from: unknown state \"c\""},
        {head + R"("transitions": [{"from": "a", "to": "any", "exitTime": 1}]})",
         "transition 1: to: unknown state \"any\""},
        {head + R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "run"}]}]})",
         "transition 1 condition 1: unknown parameter \"run\""},
        {head + R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "idle", "greater": 1}]}]})",
         "transition 1 condition 1 (\"idle\"): a bool parameter is compared with \"equals\", not \"greater\""},
        {head + R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "idle"}]}]})",
         "transition 1 condition 1 (\"idle\"): a bool condition needs \"equals\": true or false"},
        {head + R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "index", "equals": true}]}]})",
         "transition 1 condition 1 (\"index\") equals: expected a whole number, got a boolean true"},
        {head + R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "index", "less": 1, "greater": 3}]}]})",
         "transition 1 condition 1: give one comparison, not both \"greater\" and \"less\""},
        {head + R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "touch", "equals": true}]}]})",
         "transition 1 condition 1 (\"touch\"): a trigger condition holds while the trigger is set; it takes no \"equals\""},
        {head + R"("transitions": [{"from": "any", "to": "b"}]})",
         "transition 1: a transition without conditions needs an \"exitTime\", or it would fire at once every time"},
        {head + R"("defaultState": "c"})", "defaultState: unknown state \"c\""},
        {R"({"states": [{"name": "a", "spead": 2}]})",
         "state 1: unknown key \"spead\" (the keys here are name, clip, speed)"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "state \"a\": listed twice"},
        {R"({"states": [{"name": "a", "speed": -1}]})", "state \"a\" speed: must be 0 or more"},
        {R"({"states": [{"name": "a", "clip": "gone"}]})", "state \"a\": clip \"gone\": mem/anim/gone.clip.json: cannot be read (no such file)"},
        {R"({"states": []})", "states: a controller needs at least one state"},
        {R"({"parameters": []})", "\"states\" is required"},
        {R"({"parameters": [{"name": "idle", "type": "float"}], "states": [{"name": "a"}]})",
         "parameter \"idle\": unknown type \"float\" (the types are bool, int and trigger)"},
        {R"({"parameters": [{"name": "idle", "type": "bool", "default": 1}], "states": [{"name": "a"}]})",
         "parameter \"idle\" default: expected true or false, got a number 1"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Reuses one file name, replacing its text for each case, so the expected path is the same
        // throughout.
        reader->files["mem/anim/bad.controller.json"] = cases[i].text;
        EXPECT_EQ(LoadError<AnimatorController>(assets, "bad"), "mem/anim/bad.controller.json: " + cases[i].error)
            << "case " << i;
    }
    reader->files["mem/anim/bad.controller.json"] = "{\n  \"states\": [,]\n}";
    EXPECT_EQ(LoadError<AnimatorController>(assets, "bad").rfind("mem/anim/bad.controller.json:2:", 0), 0u);
}

TEST(AnimationClip, LoadErrorsNameTheFileAndTheItem) {
    auto reader = std::make_shared<MemoryAssetReader>();
    Assets assets("mem", reader);
    // Exists so that the first sprite key resolves and the error falls on key 2, the missing
    // "ghost".
    reader->files["mem/art/open.svg"] = R"(<svg width="10" height="10"/>)";
    struct Case {
        std::string text;
        std::string error;  // after "<file>: "
    };
    // A track is named by its target, which is empty for the posed object itself, while an unknown
    // key is reported by the track's number. Key and event times must lie within 0 to the clip's
    // length, so 1.5 and 2 are refused for a length of 1, and keys must not go back in time, as
    // 0.5 followed by 0.2 does.
    const Case cases[] = {
        {R"({"length": 1, "tracks": [{"target": "Face", "sprite": [[0, "open"], [0.5, "ghost"]]}]})",
         "track \"Face\" sprite key 2: no sprite \"ghost\" (mem/art/ghost.svg: cannot be read (no such file))"},
        {R"({"length": 1, "tracks": [{"position": [[0, [0, 0]], [1.5, [1, 0]]]}]})",
         "track \"\" position key 2: the time 1.5 s is outside the clip's 0 to 1 s"},
        {R"({"length": 1, "tracks": [{"scale": [[0.5, 1], [0.2, 2]]}]})",
         "track \"\" scale key 2: keys must be in time order"},
        {R"({"length": 1, "tracks": [{"rotation": [[0, [0, 90]]]}]})",
         "track \"\" rotation key 1: expected z degrees or [x, y, z] degrees, got a list [0,90]"},
        {R"({"length": 1, "tracks": [{"color": []}]})", "track \"\" color: needs at least one key"},
        {R"({"length": 1, "tracks": [{"active": [[0, 1]]}]})",
         "track \"\" active key 1: expected true or false, got a number 1"},
        {R"({"length": 1, "tracks": [{"target": "A"}, {"target": "A"}]})",
         "track \"A\": a second track for the same target; put all its properties in one track"},
        {R"({"length": 1, "tracks": [{"positon": []}]})",
         "track 1: unknown key \"positon\" (the keys here are target, position, rotation, scale, sprite, color, active)"},
        {R"({"length": 1, "events": [[2, "Hop"]]})", "event 1: the time 2 s is outside the clip's 0 to 1 s"},
        {R"({"length": 1, "events": [["Hop", 0.5]]})", "event 1: expected a number, got a string \"Hop\""},
        {R"({"length": 0})", "length: must be more than 0 seconds"},
        {R"({"loop": true})", "\"length\" is required"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        reader->files["mem/anim/bad.clip.json"] = cases[i].text;
        EXPECT_EQ(LoadError<AnimationClip>(assets, "bad"), "mem/anim/bad.clip.json: " + cases[i].error) << "case " << i;
    }
}

}  // namespace
}  // namespace plimble
