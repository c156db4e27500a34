// Fading in: each showing starts clear and reaches every picture's and word's own opacity at
// the end of its seconds, slowly at first; a showing cut short leaves the next one whole.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/FadeIn.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace plimble {
namespace {

using testing::TestWorld;

TEST(FadeIn, EachShowingRisesFromClearToTheOwnOpacitySlowlyAtFirst) {
    TestWorld t;
    SceneObject& panel = t->CreateObject("Panel");
    panel.SetActive(false);
    Image& picture = panel.AddComponent<Image>();
    picture.color.a = 0.8f;
    Text& words = t->CreateObject("Words", &panel).AddComponent<Text>();
    FadeIn& fade = panel.AddComponent<FadeIn>();
    fade.seconds = 0.5f;

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        panel.SetActive(true);
        EXPECT_FLOAT_EQ(picture.color.a, 0);
        EXPECT_FLOAT_EQ(words.color.a, 0);
        const double shown = t.Time();
        float last = 0;
        while (t.Time() - shown < 0.14) {
            t.Frame();
            EXPECT_GE(picture.color.a, last);
            last = picture.color.a;
        }
        EXPECT_LT(picture.color.a, 0.1f * 0.8f) << "a tenth of a second and more barely shows";
        t.RunUntil(shown + 0.6);
        EXPECT_FLOAT_EQ(picture.color.a, 0.8f);
        EXPECT_FLOAT_EQ(words.color.a, 1);
        if (showing == 0) {
            panel.SetActive(false);
            panel.SetActive(true);
            t.Frame();
            panel.SetActive(false);  // cut short: the next showing still ends at the own opacity
        }
    }
}

TEST(FadeIn, NoSecondsShowAtOnce) {
    for (float seconds : {0.0f, -1.0f}) EXPECT_FLOAT_EQ(FadeIn::Opacity(0, seconds), 1) << seconds;
}

}  // namespace
}  // namespace plimble
