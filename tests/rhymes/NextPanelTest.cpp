// The rhymes' "go on" button: placed at the right edge on every screen shape, and a tap on it
// calls what the scene bound on its instance, also while it beats.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TestWorld.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

using testing::TestWorld;

struct Screen {
    int width, height;
};

void Tap(TestWorld& t, Vector2 at) {
    t->GetInput().SetTouches({Touch{0, at, TouchPhase::Began}});
    t.Frame();
    t->GetInput().SetTouches({Touch{0, at, TouchPhase::Ended}});
    t.Frame();
    t->GetInput().SetTouches({});
}

TEST(NextPanel, SitsAtTheRightEdgeAndATapCallsTheInstancesBinding) {
    for (Screen screen : {Screen{1280, 720}, Screen{1024, 768}, Screen{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        TestWorld t{PLIMBLE_ASSETS_DIR};
        t->GetInput().SetScreenSize(screen.width, screen.height);
        t->Scenes().LoadFileNow(PLIMBLE_TEST_FIXTURES "/assets/scenes/next_panel.json");
        t.Frame();
        SoundSource& bell = *t->Find("Bell")->GetComponent<SoundSource>();
        const Rect button = t->Find("NextPanel/NextButton")->GetComponent<UIRect>()->ScreenRect();
        const float h = static_cast<float>(screen.height);
        EXPECT_NEAR(button.height, 150 * h / 720, 0.5f);
        EXPECT_NEAR(button.y + button.height / 2, h / 2, 0.5f);
        EXPECT_LT(screen.width - (button.x + button.width), 0.05f * h) << "close to the right edge";
        EXPECT_LE(button.x + button.width, static_cast<float>(screen.width)) << "not past it";

        Tap(t, {static_cast<float>(screen.width) / 2, h / 2});
        EXPECT_FALSE(bell.IsPlaying()) << "a tap elsewhere";

        // Once at rest, once at the height of the beat, when a larger copy lies over the button.
        for (auto [at, isBeating] : {std::pair{1.0, false}, std::pair{1.8, true}}) {
            t.RunUntil(at);
            EXPECT_EQ(t->Find("NextPanel/NextButton/Beat4")->ActiveSelf(), isBeating) << at;
            Tap(t, {button.x + button.width / 2, button.y + button.height / 2});
            EXPECT_TRUE(bell.IsPlaying()) << at;
            bell.Stop();
        }
    }
}

}  // namespace
}  // namespace plimble
