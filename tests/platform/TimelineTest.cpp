// The timeline player: a clip replayed from its start each time the player is enabled.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/content/Assets.h"
#include "platform/inspect/StateDump.h"
#include "platform/services/Services.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Counts the clip's end events.
class TimelineEventProbe : public Component {
public:
    static void Describe(ComponentType::Builder<TimelineEventProbe>& type) {
        type.Operation("OnAnimationComplete", &TimelineEventProbe::OnAnimationComplete);
    }
    void OnAnimationComplete() { ++completions; }
    int completions = 0;
};

TEST(TimelinePlayer, ReplaysFromTheStartEachTimeItIsEnabled) {
    static bool registered = [] {
        testing::RegisterTestComponents();
        ComponentRegistry::Global().Add<TimelineEventProbe>("TimelineEventProbe");
        return true;
    }();
    (void)registered;
    TestWorld t;
    // As a story scene opens: the letter hidden, the player switched off.
    SceneObject& story = t->CreateObject("Story");
    SceneObject& letter = t->CreateObject("Letter", &story);
    letter.SetActive(false);
    auto& renderer = letter.AddComponent<SpriteRenderer>();
    auto& probe = story.AddComponent<TimelineEventProbe>();
    auto& player = story.AddComponent<TimelinePlayer>();
    player.SetEnabled(false);
    player.clip = t->GetServices().assets->Get<AnimationClip>("anim_letter");
    t.RunUntil(0.5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(letter.ActiveSelf());

    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        const double start = t.Time();
        player.SetEnabled(true);
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(player.Time(), 0);
        t.Frame();  // the clip shows the letter and starts it rising and fading
        EXPECT_TRUE(letter.ActiveSelf());
        EXPECT_NEAR(letter.GetTransform().LocalPosition().y, 2.0f / 60, 1e-5f);
        EXPECT_EQ(renderer.color.a, 1);

        t.RunUntil(start + 0.75);
        EXPECT_NEAR(player.Time(), 0.75f, 1e-5f);
        EXPECT_NEAR(letter.GetTransform().LocalPosition().y, 1.5f, 1e-5f);
        EXPECT_NEAR(renderer.color.a, 0.5f, 1e-5f);
        EXPECT_EQ(probe.completions, play - 1);

        t.RunUntil(start + 1);  // the end: stopped on the last pose
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.Time(), 1);
        EXPECT_EQ(letter.GetTransform().LocalPosition().y, 2);
        EXPECT_EQ(renderer.color.a, 0);
        EXPECT_EQ(probe.completions, play);

        // The story puts the letter away; a stopped player leaves it so.
        letter.SetActive(false);
        renderer.color.a = 1;
        t.RunUntil(start + 2);
        EXPECT_FALSE(letter.ActiveSelf());
        EXPECT_EQ(probe.completions, play);
        player.SetEnabled(false);
    }

    player.SetEnabled(true);
    t.RunUntil(t.Time() + 1.5);
    Json dump = DumpState(t.world());
    EXPECT_EQ(dump["objects"][0]["components"][1]["fields"],
              Json::parse(R"({"clip": "anim_letter", "time": 1, "playing": false})"));
}

}  // namespace
}  // namespace plimble
