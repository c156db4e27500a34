// The desktop ad SDK's test interstitial: up full screen as a labelled test ad until its close
// control or the simulated viewer closes it, drawn over everything, with the game paused and
// silent beneath it; banners reach the renderer through the SDK interface; adapters report
// the states the settings give them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runner/GameRun.h"
#include "ads/AdsRig.h"
#include "core/SceneIndex.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SoftwareTarget.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdSdk.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::AdsRig;
using testing::TestWorld;

// Runs the simulated ad SDK inside a headless test world and checks an interstitial from load to
// close. The fixture's constructor fills in the settings before Install builds an SDK from them,
// so a test that changes the settings has to call Install again. The world's services own the SDK,
// and the tests reach it through a plain pointer. Time and taps reach an ad through
// StepFullScreenAd, while load results and reports need a world frame. The last test puts the same
// SDK under a real GameRun and watches the game clock and the sound output.
class TestInterstitial : public ::testing::Test {
protected:
    TestInterstitial() {
        def.loadSeconds = 0;
        def.interstitialSeconds = 5;
        Install();
        t.Frame();
    }
    // Replaces the SDK with one made from the current settings. The plain pointer is taken before
    // the move, since the unique_ptr is empty afterwards; any pointer to the earlier SDK dangles
    // once the services let it go.
    void Install() {
        auto owned = std::make_unique<SimulatedAdSdk>(def, t->GetRandom());
        sdk = owned.get();
        t->GetServices().ads = std::move(owned);
    }
    // Takes an interstitial all the way to the screen. With loadSeconds at 0 the single frame
    // between LoadAd and Show is enough for the load to finish. Callers may drop the returned
    // pointer and the ad still stays up.
    std::shared_ptr<InterstitialAd> ShowOne() {
        auto interstitial = sdk->CreateInterstitial("interstitial-unit");
        interstitial->LoadAd({});
        t.Frame();
        interstitial->Show();
        return interstitial;
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        // A log line is its time, a space and the message, so the cut comes after the first space.
        // In a line without a space, find gives npos, which wraps to 0 when 1 is added, and the
        // whole line is kept.
        for (const auto& line : t->GetLog().Lines()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    TestWorld t;
    SimulatedAdSdkDef def;
    // Not owned: it points into the world's services and is valid until the next Install.
    SimulatedAdSdk* sdk = nullptr;
};

TEST_F(TestInterstitial, StaysUpUntilItsCloseControlIsTappedOrTheViewerIsDone) {
    const FullScreenAdLayout layout = LayOutFullScreenAd(800, 600);
    auto interstitial = ShowOne();
    ASSERT_TRUE(sdk->FullScreenAd());
    EXPECT_EQ(sdk->FullScreenAd()->unitId, "interstitial-unit");
    EXPECT_TRUE(sdk->FullScreenAd()->isTestAd);
    // The steps before the close tap add up to 2.1 s, well under the five seconds of the settings,
    // so only the tap can be what closes this ad.
    sdk->StepFullScreenAd(1, Vector2{400, 300}, 800, 600);  // the ad itself opens nothing
    sdk->StepFullScreenAd(1, std::nullopt, 800, 600);
    t.Frame();
    EXPECT_TRUE(sdk->FullScreenAd()) << "kept by the SDK while on screen";
    sdk->StepFullScreenAd(0.1f, layout.closeButton.Center(), 800, 600);
    EXPECT_FALSE(sdk->FullScreenAd());
    // The list must match in full, so a tap on the ad's middle that logged anything would fail
    // here. It is read before the second ad is shown, because the log keeps growing.
    EXPECT_THAT(Messages(), ElementsAre("[ads] interstitial shown", "[ads] interstitial closed"));

    ShowOne();
    // 4.9 s leaves the ad up; the further 0.1 s reaches the limit of 5 and closes it without a
    // tap.
    sdk->StepFullScreenAd(4.9f, std::nullopt, 800, 600);
    EXPECT_TRUE(sdk->FullScreenAd());
    sdk->StepFullScreenAd(0.1f, std::nullopt, 800, 600);
    EXPECT_FALSE(sdk->FullScreenAd()) << "the viewer closes it after five seconds";

    def.interstitialSeconds = 0;
    Install();
    ShowOne();
    sdk->StepFullScreenAd(600, std::nullopt, 800, 600);
    EXPECT_TRUE(sdk->FullScreenAd()) << "0: only the close control closes it";
}

TEST_F(TestInterstitial, TheCloseControlIsInTheTopRightCornerOnEveryScreenShape) {
    // The origin is at the bottom left, so the top right corner means large x and large y. For
    // 1280 x 720 the control must start beyond x 960 and y 540, end on the screen and be at least
    // 72 wide; the portrait screen swaps the first two bounds and keeps the 72.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const FullScreenAdLayout layout = LayOutFullScreenAd(w, h);
        const Rect& close = layout.closeButton;
        EXPECT_GT(close.x, static_cast<float>(w) * 0.75f);
        EXPECT_GT(close.y, static_cast<float>(h) * 0.75f);
        EXPECT_LE(close.x + close.width, static_cast<float>(w));
        EXPECT_LE(close.y + close.height, static_cast<float>(h));
        EXPECT_GE(close.width, 0.1f * static_cast<float>(std::min(w, h))) << "big enough for a finger";
    }
}

TEST_F(TestInterstitial, IsDrawnOverEverythingWithItsBadgeAndCloseControl) {
    SoftwareTarget target(800, 600);
    ASSERT_TRUE(target.IsReady()) << target.Error();
    // The input's screen size has to match the target's, as the layouts below are worked out for
    // 800 x 600 too.
    t->GetInput().SetScreenSize(800, 600);
    SceneRenderer renderer(target.Renderer(), {PLIMBLE_BAKED_FIXTURE_ART_DIR}, PLIMBLE_FONT_FILE);
    auto banner = sdk->CreateBanner("banner-unit", BannerSize::Smart, ScreenEdge::Bottom);
    banner->LoadAd({});
    banner->Show();
    // Lets the banner's load finish; Show was called while it was still pending.
    t.Frame();
    renderer.Draw(t.world());
    EXPECT_EQ(renderer.Stats().banners, 1) << "learnt through the SDK interface";
    EXPECT_EQ(renderer.Stats().interstitials, 0);

    ShowOne();
    renderer.Draw(t.world());
    EXPECT_EQ(renderer.Stats().interstitials, 1);
    auto rgb = [&target](Vector2 p) {  // p with the origin at the bottom left
        // Pixel rows count down from the top, so y is flipped: a point at y 5 is read from row
        // 594. The colour comes packed as ARGB, with red in bits 16 to 23 and blue in the lowest
        // eight.
        const Uint32 argb = target.PixelAt(static_cast<int>(p.x), 600 - 1 - static_cast<int>(p.y));
        return std::array<int, 3>{static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                                  static_cast<int>(argb & 0xff)};
    };
    const FullScreenAdLayout layout = LayOutFullScreenAd(800, 600);
    EXPECT_EQ(rgb({5, 5}), (std::array<int, 3>{247, 247, 247})) << "the card covers the banner's place too";
    // Three pixels in from the corner lands inside the badge rather than on its edge. Yellow shows
    // as high red with low blue.
    const auto badge = rgb({layout.badge.x + 3, layout.badge.y + 3});
    EXPECT_GT(badge[0], 200);
    EXPECT_LT(badge[2], 100) << "the yellow test badge";
    EXPECT_LT(rgb({layout.closeButton.x + 3, layout.closeButton.y + 3})[0], 100) << "the dark close control";

    // A step of zero seconds shows that the tap alone closes the ad, with no time passing.
    sdk->StepFullScreenAd(0, layout.closeButton.Center(), 800, 600);
    renderer.Draw(t.world());
    EXPECT_EQ(renderer.Stats().interstitials, 0);
}

TEST_F(TestInterstitial, AdaptersReportTheStatesTheSettingsGive) {
    def.adapterReady = {{"SecondNetworkAdapter", false}};
    Install();
    // Filled through the callback's reference, so it must outlive the frame below. That frame
    // comes after both requests, which is why the report can name two adapters.
    InitializationStatus reported;
    sdk->Initialize([&](const InitializationStatus& status) { reported = status; });
    sdk->InitializeMediationAdapter("SecondNetworkAdapter");
    t.Frame();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].state, AdapterState::Ready);
    EXPECT_EQ(reported[1].adapterClassName, "SecondNetworkAdapter");
    EXPECT_EQ(reported[1].state, AdapterState::NotReady);
}

// Records what the game asks of the sound output.
class PauseRecorder final : public AudioOutput {
public:
    void Play(int, const AudioClip&, float, bool) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    // Keeps every call in order, repeats included, so a pause sent again on each frame would show
    // up as extra entries.
    void SetPaused(bool isPaused) override { pauses.push_back(isPaused); }
    std::vector<bool> pauses;
};

// A run of the game from its home screen to the rhymes menu, whose interstitial has loaded by
// the time the menu opens.
TEST(TestInterstitialRun, TheGameStandsStillAndSilentUnderTheAdAndGoesOnAfterIt) {
    const testing::ScratchFolder data;
    AdsRig rig(data.Folder(), AdsRig::Options{true, false, true});
    Services& services = rig.t->GetServices();
    SimulatedAdSdkDef def;
    def.loadSeconds = 0.1f;
    def.interstitialSeconds = 0;
    services.ads = std::make_unique<SimulatedAdSdk>(def, rig.t->GetRandom());
    auto recorder = std::make_unique<PauseRecorder>();
    // Taken before the recorder is moved into the services, which own it from then on.
    PauseRecorder& audio = *recorder;
    services.audio = std::move(recorder);

    Options options;
    GameRun run(rig.t.world(), options);
    ASSERT_TRUE(run.Start());
    double time = 0;
    const float delta = 1.0f / 60;
    // Sets the touches afresh for each frame, so a call without arguments lifts the finger. The
    // time handed to RunFrame goes on growing under the ad, while the world's own clock is
    // expected to stop.
    auto frame = [&](std::vector<Touch> touches = {}) {
        rig.t->GetInput().SetTouches(std::move(touches));
        ASSERT_TRUE(run.RunFrame(time, delta));
        time += delta;
    };
    frame();
    GameManager::instance->LoadLevel(SceneIndex::MenuRhymes);
    while (!services.ads->FullScreenAd() && time < 3) frame();
    ASSERT_TRUE(services.ads->FullScreenAd());
    EXPECT_EQ(rig.t->Scenes().Active().index, static_cast<int>(SceneIndex::MenuRhymes));

    frame();
    const double pausedAt = rig.t->Time();
    EXPECT_THAT(audio.pauses, ElementsAre(true));
    const int width = rig.t->GetInput().ScreenWidth(), height = rig.t->GetInput().ScreenHeight();
    // 120 frames of 1/60 s make two seconds of taps in the middle of the screen, away from the
    // close control. With interstitialSeconds at 0 no timer can close the ad meanwhile.
    for (int i = 0; i < 120; ++i) frame({{1, {static_cast<float>(width) / 2, static_cast<float>(height) / 2}, TouchPhase::Began}});
    EXPECT_EQ(rig.t->Time(), pausedAt) << "no game frame runs under the ad";
    EXPECT_TRUE(services.ads->FullScreenAd()) << "a tap on the ad itself does not close it";

    frame({{1, LayOutFullScreenAd(width, height).closeButton.Center(), TouchPhase::Began}});
    EXPECT_FALSE(services.ads->FullScreenAd());
    frame();
    EXPECT_THAT(audio.pauses, ElementsAre(true, false));
    // Two frames have run since the clock was read as stopped, the closing one and the one after,
    // yet the game clock moves by a single delta: the time spent under the ad is not caught up.
    EXPECT_NEAR(rig.t->Time(), pausedAt + delta, 1e-6) << "the game goes on from where it stopped";
}

}  // namespace
}  // namespace plimble
