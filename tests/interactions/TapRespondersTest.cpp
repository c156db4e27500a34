// The five tap responders: the shared rule (nothing under a dialog, nothing for the second
// tap of a double tap), the tapped animation and its way back, the sound source a prop falls
// back on, the spin and its timer, the tints and theirs, the burst's placement and the
// prop's vanishing and return, and a prop switched off in the middle of its answer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "TestWorld.h"
#include "core/GameManager.h"
#include "interactions/CloudBurst.h"
#include "interactions/TouchColorChange.h"
#include "interactions/TouchRotate.h"
#include "interactions/TouchScript.h"
#include "interactions/TouchSound.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/DurableWriter.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

using testing::TestWorld;

// The colour of a prop at rest. A new sprite renderer has to start in exactly this colour, because
// the tests take any other as a sign that a tap was answered. The comparison is exact, so the
// alpha of 1.0000001 that ends a burst's fade does not count as white.
constexpr Color kWhite{1, 1, 1, 1};

// A camera, an app controller over a scratch data folder, and props to tap.
class TapResponders : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is put in place before GameManager is added, so the controller already
        // has the scratch folder when it sets itself up.
        t->GetServices().dataFolder = std::make_unique<DataFolder>(data_.Path());
        SceneObject& camera = t->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        t->CreateObject("GameManager").AddComponent<GameManager>();
        stage = &t->CreateObject("Stage");
        // One frame lets the camera and the controller set themselves up before a test adds props.
        // The clock has therefore already moved on when a test body starts, which is why the timed
        // tests run to a fixed time before they tap.
        t.Frame();
    }
    void TearDown() override {
        t->GetServices().writer->Flush();  // no save still writing into the folder
    }

    // A one-unit square prop on the stage with a sprite, a sound and the responder R.
    template <class R>
    R& Prop(Vector3 at = {}) {
        // The prop goes under the stage first and gets its world position afterwards, so `at` is
        // where it stands in the world even when a test has moved or scaled the stage.
        SceneObject& prop = t->CreateObject("Prop");
        prop.SetParent(stage);
        prop.GetTransform().SetPosition(at);
        prop.AddComponent<BoxCollider2D>();
        prop.AddComponent<SpriteRenderer>();
        prop.AddComponent<SoundSource>().clip = t->GetServices().assets->Get<AudioClip>("anim_blip");
        R& responder = prop.AddComponent<R>();
        // The assignment is compiled only for responders that have a `sound` member, so one helper
        // serves all of them. The SoundSource has to be added before this line for GetComponent to
        // find it.
        if constexpr (requires { responder.sound; }) responder.sound = prop.GetComponent<SoundSource>();
        return responder;
    }
    static Animator& GiveAnimator(Component& prop, TestWorld& t, const char* controller) {
        auto& animator = prop.Object().AddComponent<Animator>();
        animator.controller = t->GetServices().assets->Get<AnimatorController>(controller);
        return animator;
    }
    CloudBurst& Burster(Vector3 at = {}) {
        CloudBurst& burst = Prop<CloudBurst>(at);
        burst.cloudBurstPrefab = t->GetServices().assets->Get<Template>("tap_cloud_burst");
        return burst;
    }

    // A finger down and up on the object's centre, one frame each.
    void Tap(const SceneObject& object) {
        // Unlike a direct OnTap(Click(n)), this goes through the engine's input, so the collider
        // must be hit and the engine does the click counting. The tap takes two frames, and the
        // final clearing of the touches is only seen by the next frame.
        const Vector3 at = Camera::Main(t.world())->WorldToScreenPoint(object.GetTransform().Position());
        t->GetInput().SetTouches({Touch{0, {at.x, at.y}, TouchPhase::Began}});
        t.Frame();
        t->GetInput().SetTouches({Touch{0, {at.x, at.y}, TouchPhase::Ended}});
        t.Frame();
        t->GetInput().SetTouches({});
    }
    static PointerEvent Click(int count) {
        PointerEvent event;
        event.clickCount = count;
        return event;
    }
    static bool Sounds(const Component& prop) { return prop.Object().GetComponent<SoundSource>()->IsPlaying(); }
    [[nodiscard]] size_t Bursts() const {
        // Counts the stage's direct children by name. A burst made by a prop without a parent is
        // not included, and earlier bursts still count until they are removed.
        size_t n = 0;
        for (size_t i = 0; i < stage->ChildCount(); ++i) n += stage->Child(i)->Name() == "Burst";
        return n;
    }
    static SpriteRenderer& Image(const Component& prop) { return *prop.Object().GetComponent<SpriteRenderer>(); }
    static Collider2D& Hit(const Component& prop) { return *prop.Object().GetComponent<Collider2D>(); }

    TestWorld t;
    SceneObject* stage = nullptr;
    // Declared after the world, so it is destroyed before it. That is why TearDown has to flush
    // the writer while both still exist.
    testing::ScratchFolder data_;
};

// Degrees about z of a rotation about z only.
float ZDegrees(const Transform& transform) {
    const Quaternion q = transform.Rotation();
    // A turn by an angle about z has z = sin(angle/2) and w = cos(angle/2), so atan2 gives half
    // the angle. For 90 degrees both are about 0.707, atan2 gives 45 degrees, and doubling gives
    // 90. The result can lie anywhere from -360 to 360, so compare small angles only.
    return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
}

TEST_F(TapResponders, NoneAnswersUnderADialogOrASecondQuickTap) {
    struct Kind {
        const char* name;
        std::function<bool()> tapAndAnswers;  // makes a prop, taps it, says whether it answered
    };
    // The lambdas below capture this event by reference, so each one taps with whatever click
    // count the rule loop stored last.
    PointerEvent tap;
    const Kind kinds[] = {
        {"TouchScript", [&] { auto& p = Prop<TouchScript>(); p.OnTap(tap); return Sounds(p); }},
        {"TouchSound", [&] { auto& p = Prop<TouchSound>(); p.OnTap(tap); return Sounds(p); }},
        {"TouchRotate",
         [&] {
             auto& p = Prop<TouchRotate>();
             p.objectToRotate = &p.Object();
             p.OnTap(tap);
             return Sounds(p);
         }},
        {"TouchColorChange",
         [&] {
             auto& p = Prop<TouchColorChange>();
             p.OnTap(tap);
             return Sounds(p) || Image(p).color != kWhite;
         }},
        {"CloudBurst",
         [&] {
             auto& p = Burster();
             // Bursts from earlier rules may still be on the stage, so only a rise in the count is
             // an answer.
             const size_t before = Bursts();
             p.OnTap(tap);
             return Bursts() > before || Image(p).color != kWhite;
         }},
    };
    struct Rule {
        const char* name;
        int clickCount;
        bool dialogUp;
        bool answers;
    };
    // The last rule has no dialog up, so each kind, and the whole test, ends with taps unblocked.
    const Rule rules[] = {
        {"a tap", 1, false, true},
        {"a tap under a dialog", 1, true, false},
        {"the second tap of a double tap", 2, false, false},
        {"the third of a triple tap", 3, false, false},
    };
    for (const Kind& kind : kinds) {
        for (const Rule& rule : rules) {
            SCOPED_TRACE(std::string(kind.name) + ", " + rule.name);
            GameManager::BlockTaps(rule.dialogUp);
            tap = Click(rule.clickCount);
            t.Frame();
            // Each call makes a fresh prop and taps it before any frame has run, so a responder
            // must be able to answer, or refuse, without having had an update.
            EXPECT_EQ(kind.tapAndAnswers(), rule.answers);
        }
    }
}

TEST_F(TapResponders, AQuickDoubleTapAnswersOnce) {
    TouchSound& prop = Prop<TouchSound>();
    t.Frame();
    Tap(prop.Object());
    ASSERT_TRUE(Sounds(prop));
    // The sound is stopped by hand so that a second answer would show as a new start. The next
    // release comes only two frames after the first.
    prop.sound->Stop();
    Tap(prop.Object());
    EXPECT_FALSE(Sounds(prop)) << "the engine counts the second tap as 2";
    t.RunUntil(t.Time() + 0.5);
    Tap(prop.Object());
    EXPECT_TRUE(Sounds(prop)) << "a later tap is a single one again";
}

TEST_F(TapResponders, TouchScriptPlaysItsTappedAnimationUntilTheAnimationSaysItIsOver) {
    for (bool withSound : {true, false}) {
        SCOPED_TRACE(withSound ? "with a sound" : "without a sound");
        TouchScript& prop = Prop<TouchScript>();
        // The prop keeps its SoundSource component here, yet silence is expected: this responder
        // plays only what `sound` names, while TouchSound falls back on the prop's own source.
        if (!withSound) prop.sound = nullptr;
        Animator& animator = GiveAnimator(prop, t, "tap_wave");
        t.Frame();
        prop.OnTap(Click(1));
        EXPECT_EQ(Sounds(prop), withSound);
        t.Frame();
        EXPECT_EQ(animator.CurrentStateName(), "wave");
        t.RunUntil(t.Time() + 0.6);
        EXPECT_TRUE(animator.GetBool("idle")) << "the wave's last event calls OnAnimationComplete";
        EXPECT_EQ(animator.CurrentStateName(), "rest");
        // The streamed front() is evaluated only when the check fails, which means there is a line
        // to show, so an empty log is no problem here.
        EXPECT_TRUE(t->GetLog().Lines().empty()) << t->GetLog().Lines().front();
    }
}

TEST_F(TapResponders, TouchSoundPlaysTheSceneSetSoundOrElseItsOwn) {
    TouchSound& own = Prop<TouchSound>();
    own.sound = nullptr;
    TouchSound& named = Prop<TouchSound>();
    SceneObject& elsewhere = t->CreateObject("Elsewhere");
    auto& far = elsewhere.AddComponent<SoundSource>();
    far.clip = t->GetServices().assets->Get<AudioClip>("anim_blip");
    named.sound = &far;
    t.Frame();
    own.OnTap(Click(1));
    named.OnTap(Click(1));
    EXPECT_TRUE(Sounds(own));
    EXPECT_TRUE(far.IsPlaying());
    EXPECT_FALSE(Sounds(named)) << "the scene's sound, not the prop's own";
}

TEST_F(TapResponders, TouchRotateSpinsForTwoSecondsAfterTheFirstTapWithItsAnimationOff) {
    TouchRotate& prop = Prop<TouchRotate>();
    Animator& animator = GiveAnimator(prop, t, "anim_actor");
    SceneObject& wheel = t->CreateObject("Wheel");
    prop.objectToRotate = &wheel;
    prop.speed = 45;
    t.RunUntil(1);
    prop.OnTap(Click(1));
    EXPECT_TRUE(Sounds(prop));
    EXPECT_FALSE(animator.Enabled());
    t.RunUntil(2);
    // At 45 degrees a second one frame turns 0.75 degrees, so a tolerance of 0.5 still catches a
    // spin that is a frame too long or too short.
    EXPECT_NEAR(ZDegrees(wheel.GetTransform()), 45, 0.5f);
    EXPECT_NEAR(ZDegrees(prop.GetTransform()), 0, 1e-4f) << "only objectToRotate turns";
    // This tap comes at 2 s, halfway through the spin. The spin still ends at 3 s, at 90 degrees;
    // had the tap extended it, the wheel would stand near 112.5 at 3.5 s.
    prop.OnTap(Click(1));
    t.RunUntil(3);
    EXPECT_NEAR(ZDegrees(wheel.GetTransform()), 90, 0.5f);
    EXPECT_TRUE(animator.Enabled());
    t.RunUntil(3.5);
    EXPECT_NEAR(ZDegrees(wheel.GetTransform()), 90, 0.5f) << "the second tap does not make the spin longer";
    // The first tap's timer has already switched the animation on at 3 s. Switching it off by hand
    // makes the second timer, due at 4 s, visible.
    animator.SetEnabled(false);
    t.RunUntil(4.05);
    EXPECT_TRUE(animator.Enabled()) << "the second tap's timer switches the animation on again";
}

TEST_F(TapResponders, TouchColorChangeTintsInSixColoursNeverWhite) {
    const Color tints[] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 0, 0, 1},
                           {1, 235.0f / 255, 4.0f / 255, 1}};
    TouchColorChange& prop = Prop<TouchColorChange>();
    t.Frame();
    std::set<int> seen;
    // No frame runs inside the loop, so no timer can turn the sprite white between a tap and its
    // check. If the six tints are equally likely, the chance of missing one in 300 taps is about 1
    // in 10^23.
    for (int i = 0; i < 300; ++i) {
        prop.OnTap(Click(1));
        const Color c = Image(prop).color;
        int found = -1;
        for (int k = 0; k < 6; ++k)
            if (std::abs(c.r - tints[k].r) < 1e-7f && std::abs(c.g - tints[k].g) < 1e-7f &&
                std::abs(c.b - tints[k].b) < 1e-7f && c.a == 1)
                found = k;
        // White is not in the table, so a white result leaves `found` at -1 and fails here. The
        // tolerance of 1e-7 allows only rounding, as one colour step is 1/255, about 0.004.
        ASSERT_NE(found, -1) << "tap " << i << " tinted (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
        seen.insert(found);
    }
    EXPECT_EQ(seen.size(), 6u) << "every tint comes up, the warm yellow among them";
}

TEST_F(TapResponders, TouchColorChangeIsWhiteAgainPointSevenSecondsAfterTheFirstTap) {
    TouchColorChange& prop = Prop<TouchColorChange>();
    t.RunUntil(1);
    prop.OnTap(Click(1));
    EXPECT_NE(Image(prop).color, kWhite);
    EXPECT_TRUE(Sounds(prop));
    t.RunUntil(1.4);
    // Black is no tint, so the re-tint shows even if the second tap happens to draw the same
    // colour as the first.
    Image(prop).color = {0, 0, 0, 1};
    prop.OnTap(Click(1));
    EXPECT_NE(Image(prop).color, (Color{0, 0, 0, 1})) << "a second tap re-tints at once";
    EXPECT_NE(Image(prop).color, kWhite);
    t.RunUntil(1.69);
    EXPECT_NE(Image(prop).color, kWhite);
    t.RunUntil(1.7);
    EXPECT_EQ(Image(prop).color, kWhite) << "the first tap's timer";
    // Painted black again because the first timer has just made the sprite white, and without this
    // the second timer at 2.1 s would change nothing to see.
    Image(prop).color = {0, 0, 0, 1};
    t.RunUntil(2.1);
    EXPECT_EQ(Image(prop).color, kWhite) << "the second tap's timer";
}

TEST_F(TapResponders, CloudBurstPlacesItsBurstBesideThePropAtItsOwnSizeAndColour) {
    struct Case {
        const char* name;
        float positionX, positionY, size;
        bool propOnStage;  // otherwise the prop is a root
    };
    const Case cases[] = {
        {"one unit above, twice the size", 0, 1, 2, true},
        {"to the left, half the size, from a root prop", -1.5f, 0.25f, 0.5f, false},
    };
    // The moved and doubled stage tells world from local placement: the prop at world (1, 2, 3)
    // has local position (-0.5, 1.5, 3). In the first case the burst must stand at world (1, 3,
    // 3).
    stage->GetTransform().SetPosition({2, -1, 0});
    stage->GetTransform().SetLocalScale({2, 2, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudBurst& prop = Burster({1, 2, 3});
        // Leaving the stage has to keep the world position, since the checks below still count
        // from (1, 2, 3).
        if (!c.propOnStage) prop.Object().SetParent(nullptr);
        prop.positionX = c.positionX;
        prop.positionY = c.positionY;
        prop.size = c.size;
        prop.setColor = {0.5f, 0.8f, 1, 0.9f};
        t.Frame();
        prop.OnTap(Click(1));
        SceneObject* parent = prop.Object().Parent();
        SceneObject* burst = nullptr;
        for (const auto& root : t->Roots())
            if (root && root->Name() == "Burst") burst = root.get();
        for (size_t i = 0; parent && i < parent->ChildCount(); ++i)
            if (parent->Child(i)->Name() == "Burst") burst = parent->Child(i);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->Parent(), parent) << "a sibling of the prop";
        const Vector3 at = burst->GetTransform().Position();
        EXPECT_NEAR(at.x, 1 + c.positionX, 1e-5f);
        EXPECT_NEAR(at.y, 2 + c.positionY, 1e-5f);
        EXPECT_NEAR(at.z, 3, 1e-5f);
        EXPECT_EQ(burst->GetTransform().LocalScale(), (Vector3{c.size, c.size, 1})) << "whatever the template's scale";
        EXPECT_EQ(burst->GetComponent<SpriteRenderer>()->color, prop.setColor);
        EXPECT_TRUE(burst->GetComponent<SoundSource>()->IsPlaying());
        // Both objects go before the next case, whose search by name could otherwise find this
        // burst.
        t->Destroy(*burst);
        t->Destroy(prop.Object());
        t.Frame();
    }
}

TEST_F(TapResponders, CloudBurstHidesThePropThenFadesItInWhiteAndTakesTapsAgainAtTwoSeconds) {
    CloudBurst& prop = Burster();
    // Starting from red shows that the tap sets the whole colour to clear white and not just the
    // alpha.
    Image(prop).color = {1, 0, 0, 1};
    t.RunUntil(1);
    Tap(prop.Object());
    const double tapped = t.Time();
    ASSERT_EQ(Bursts(), 1u);
    EXPECT_EQ(Image(prop).color, (Color{1, 1, 1, 0}));
    EXPECT_FALSE(Hit(prop).Enabled());
    t.RunUntil(tapped + 1);
    Tap(prop.Object());
    EXPECT_EQ(Bursts(), 1u) << "no taps while hidden";
    t.RunUntil(tapped + 1.5);
    EXPECT_EQ(Image(prop).color.a, 0);
    t.RunUntil(tapped + 1.55);
    // The fade starts 1.5 s after the tap and adds 0.1 every 0.05 s: one step by 1.55, nine by
    // 1.95, ten by 2.0, when the collider comes back as well.
    EXPECT_NEAR(Image(prop).color.a, 0.1f, 1e-6f);
    t.RunUntil(tapped + 1.95);
    EXPECT_NEAR(Image(prop).color.a, 0.9f, 1e-6f);
    EXPECT_FALSE(Hit(prop).Enabled());
    t.RunUntil(tapped + 2);
    EXPECT_EQ(Image(prop).color, (Color{1, 1, 1, 1.0000001f})) << "ten steps of 0.1 in single precision";
    EXPECT_TRUE(Hit(prop).Enabled());
    t.RunUntil(tapped + 2.5);
    EXPECT_EQ(Image(prop).color.a, 1.0000001f) << "the fade is over";
    Tap(prop.Object());
    // The first burst is still on the stage, so the total is two.
    EXPECT_EQ(Bursts(), 2u);
}

TEST_F(TapResponders, APropSwitchedOffMidAnswerComesBackResting) {
    TouchRotate& spinner = Prop<TouchRotate>({-3, 0, 0});
    Animator& animator = GiveAnimator(spinner, t, "anim_actor");
    spinner.objectToRotate = &spinner.Object();
    spinner.speed = 90;
    TouchColorChange& tinted = Prop<TouchColorChange>({0, 0, 0});
    CloudBurst& hidden = Burster({3, 0, 0});
    t.Frame();
    for (TapResponder* prop : std::initializer_list<TapResponder*>{&spinner, &tinted, &hidden}) prop->OnTap(Click(1));
    t.RunUntil(0.5);
    // At 0.5 s all three are mid-answer: the spin has 2 s to run, the tint 0.7 s, and the hidden
    // prop has not begun its fade. No frame runs between off and on, so the switch itself must do
    // the resetting.
    stage->SetActive(false);
    stage->SetActive(true);
    EXPECT_TRUE(animator.Enabled());
    const float angle = ZDegrees(spinner.GetTransform());
    t.RunUntil(1);
    // The prop keeps the angle it had reached; only the turning stops.
    EXPECT_EQ(ZDegrees(spinner.GetTransform()), angle) << "the spin ended";
    EXPECT_EQ(Image(tinted).color, kWhite);
    EXPECT_EQ(Image(hidden).color, kWhite);
    EXPECT_TRUE(Hit(hidden).Enabled());
    t.RunUntil(2.5);
    // A fade that had carried on would have ended by now at alpha 1.0000001, which this exact
    // comparison would catch.
    EXPECT_EQ(Image(hidden).color, kWhite) << "no fade left over";
}

TEST_F(TapResponders, TouchRotateLeavesASpunObjectThatIsGoneAlone) {
    TouchRotate& prop = Prop<TouchRotate>();
    Animator& animator = GiveAnimator(prop, t, "anim_actor");
    SceneObject& wheel = t->CreateObject("Wheel");
    prop.objectToRotate = &wheel;
    prop.speed = 45;
    t.Frame();
    prop.OnTap(Click(1));
    t.RunUntil(0.5);
    t->Destroy(wheel);
    // Runs on past the end of the spin with the wheel gone. The timer must still switch the prop's
    // animation back on.
    t.RunUntil(2.5);
    EXPECT_TRUE(animator.Enabled());
}

}  // namespace
}  // namespace plimble
