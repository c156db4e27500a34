// The simulated ad SDK (load time, fill draws, what it logs, which ads it keeps) and the fake
// that game tests script by hand.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/Random.h"
#include "testing/FakeAdSdk.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdSdk.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TestWorld;

// Most tests install a SimulatedAdSdk among the world's services, create ads from it as a game
// would, and let frames poll it, so loads and callbacks settle on the game clock. The test's
// shared pointers stand for the game's hold on an ad, while Banners() and Interstitials() show
// what the SDK itself still tracks. Handlers are set before LoadAd and run in a later frame, so
// whatever they capture has to live until then. The last test uses FakeAdSdk instead, where a load
// stays pending until the test completes or fails it.
constexpr unsigned kSeed = 7;

class AdsSimulated : public ::testing::Test {
protected:
    AdsSimulated() : t(PLIMBLE_TEST_FIXTURES "/assets", kSeed) {
        // Frames of a tenth of a second let times such as 1.4 and 1.5 fall on neighbouring frames.
        t.SetFps(10);
        Install(1.0f);
        t.Frame();  // time 0: ads made by a test now load from 0
        // Messages() then returns just what the test itself caused to be logged.
        t->GetLog().ClearLines();
    }
    // Puts a new SDK in place of the current one, drawing its fills from the world's own
    // generator. Tests that need another fill rate call this before creating ads, since an ad
    // belongs to the SDK that made it.
    void Install(float fillRate) {
        SimulatedAdSdkDef def;
        def.fillRate = fillRate;
        auto owned = std::make_unique<SimulatedAdSdk>(def, t->GetRandom());
        // Taken before the move empties owned, and renewed on each Install because the SDK it
        // pointed to before has been replaced.
        sdk = owned.get();
        t->GetServices().ads = std::move(owned);
    }
    // Log lines without their time stamps.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        // Cuts after the first space. In a line without a space, find returns npos, and npos + 1
        // wraps to 0, so the whole line is kept.
        for (const auto& line : t->GetLog().Lines()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    TestWorld t;
    // Not owned: the world's services hold the SDK.
    SimulatedAdSdk* sdk = nullptr;
};

TEST_F(AdsSimulated, LoadCompletesAfterTheLoadTimeOfGameClock) {
    auto banner = sdk->CreateBanner("banner-unit", BannerSize::Standard, ScreenEdge::Top);
    auto interstitial = sdk->CreateInterstitial("interstitial-unit");
    banner->LoadAd({});
    interstitial->LoadAd({});
    // RunUntil takes a time on the clock, not a duration. Both loads began at 0 and take 1.5
    // seconds, so they are still open one frame earlier.
    t.RunUntil(1.4);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(sdk->Banners()[0]->IsLoaded());
    t.RunUntil(1.5);
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_TRUE(sdk->Banners()[0]->IsLoaded());
}

TEST_F(AdsSimulated, FillFollowsTheWorldsSeededDrawsInCreationOrder) {
    Install(0.5f);
    constexpr int kAds = 24;
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    // Sized in advance so each handler can write to its own slot; an ad that fills leaves its slot
    // empty, which is what the comparison below expects.
    std::vector<std::string> failures(kAds);
    for (int i = 0; i < kAds; ++i) {
        ads.push_back(sdk->CreateInterstitial("unit"));
        ads.back()->OnFailedToLoad([&failures, i](const AdError& e) { failures[i] = e.message; });
        ads.back()->LoadAd({});
    }
    t.RunUntil(1.5);
    // The same seed gives the same sequence, so draw i here is the one that decided ad i. This
    // holds as long as each load takes one draw and loads settle in creation order.
    Random mirror(kSeed);  // nothing else in this World draws
    int filled = 0;
    for (int i = 0; i < kAds; ++i) {
        SCOPED_TRACE(i);
        bool isFilled = mirror.Value() < 0.5f;
        filled += isFilled;
        EXPECT_EQ(ads[i]->IsLoaded(), isFilled);
        EXPECT_EQ(failures[i], isFilled ? "" : "no fill");
    }
    // With all ads filled or all failed, the comparison would say little about the order of the
    // draws.
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, kAds);
}

TEST_F(AdsSimulated, FillRateZeroFailsOnceThroughTheCallbackAndOneAlwaysFills) {
    Install(0.0f);
    auto empty = sdk->CreateBanner("unit", BannerSize::Smart, ScreenEdge::Bottom);
    std::vector<std::string> failures;
    empty->OnFailedToLoad([&](const AdError& e) { failures.push_back(e.message); });
    empty->LoadAd({});
    // Twice the load time, so a second report of the same failure would be caught.
    t.RunUntil(3.0);
    EXPECT_THAT(failures, ElementsAre("no fill"));
    EXPECT_FALSE(sdk->Banners().back()->IsLoaded());

    // The new SDK starts at time 3.0, so its load is due at 4.5. The list of failures is kept on
    // purpose: it must still hold just the first one.
    Install(1.0f);
    auto full = sdk->CreateInterstitial("unit");
    full->OnFailedToLoad([&](const AdError& e) { failures.push_back(e.message); });
    full->LoadAd({});
    t.RunUntil(4.5);
    EXPECT_TRUE(full->IsLoaded());
    EXPECT_THAT(failures, ElementsAre("no fill"));
}

// A handler that makes and loads a new ad while the SDK is polling must not disturb the
// poll, and the new load takes its own full load time.
TEST_F(AdsSimulated, FailureHandlerMayRetryWithANewAd) {
    Install(0.0f);
    std::vector<double> failedAt;
    // Keeps the ads alive; one that nobody holds is dropped and would not report its failure.
    std::vector<std::shared_ptr<InterstitialAd>> held;
    // A std::function, so that the handler inside can call it again. It is captured by reference
    // and must outlive the frames run below.
    std::function<void(int)> request = [&](int attempt) {
        auto ad = held.emplace_back(sdk->CreateInterstitial("unit"));
        // attempt is copied because the call that owns it has returned by the time the handler
        // runs.
        ad->OnFailedToLoad([&, attempt](const AdError&) {
            failedAt.push_back(t->Time());
            // Only the first attempt retries, so two requests give four failures in all. The first
            // pair is due at 1.5, and the retries, made at that moment, at 1.5 + 1.5 = 3.0.
            if (attempt == 0) request(1);
        });
        ad->LoadAd({});
    };
    request(0);
    request(0);
    t.RunUntil(6.0);
    ASSERT_EQ(failedAt.size(), 4u);
    EXPECT_NEAR(failedAt[0], 1.5, 1e-9);
    EXPECT_NEAR(failedAt[1], 1.5, 1e-9);
    EXPECT_NEAR(failedAt[2], 3.0, 1e-9);
    EXPECT_NEAR(failedAt[3], 3.0, 1e-9);
}

TEST_F(AdsSimulated, ShowingAndHidingLogWhatChangesOnScreen) {
    auto banner = sdk->CreateBanner("unit", BannerSize::Smart, ScreenEdge::Bottom);
    banner->LoadAd({});
    // Showing does not wait for the load: the banner counts as visible although its load has not
    // finished.
    banner->Show();
    banner->Show();
    EXPECT_EQ(sdk->VisibleBanners().size(), 1u);
    banner->Hide();
    banner->Hide();
    EXPECT_THAT(sdk->VisibleBanners(), IsEmpty());

    auto interstitial = sdk->CreateInterstitial("unit");
    interstitial->Show();  // not loaded: nothing happens
    interstitial->LoadAd({});
    t.RunUntil(1.5);
    interstitial->Show();
    interstitial->Show();  // used up by the first show
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_EQ(sdk->Interstitials()[0]->TimesShown(), 1);

    // Seven calls to show or hide leave three lines, because a call that changes nothing on screen
    // is not logged.
    EXPECT_THAT(Messages(), ElementsAre("[ads] banner shown smart bottom", "[ads] banner hidden",
                                        "[ads] interstitial shown"));
}

TEST_F(AdsSimulated, ReplacedBannerLivesUntilTheSdkDropsIt) {
    std::shared_ptr<BannerView> field = sdk->CreateBanner("unit", BannerSize::Standard, ScreenEdge::Top);
    field->Show();
    // Watches the banner without keeping it alive, so expired() tells whether the SDK has let go
    // of it too.
    std::weak_ptr<BannerView> first = field;
    field = sdk->CreateBanner("unit", BannerSize::Smart, ScreenEdge::Bottom);
    field->Show();
    // Gives the SDK a frame in which it could drop a banner the game no longer holds.
    t.Frame();
    // Still on screen, so kept although the game let go of it.
    ASSERT_FALSE(first.expired());
    auto visible = sdk->VisibleBanners();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0]->Edge(), ScreenEdge::Top);
    EXPECT_EQ(visible[1]->Size(), BannerSize::Smart);
    // Pointers kept in this list could hold the banner alive and spoil the check of its lifetime.
    visible.clear();

    // The pointer from lock() ends with this statement, so once the banner is hidden nothing in
    // the test holds it when the next frame runs.
    first.lock()->Hide();
    t.Frame();
    EXPECT_TRUE(first.expired());
    ASSERT_EQ(sdk->Banners().size(), 1u);
    EXPECT_EQ(sdk->Banners()[0], field);
}

TEST_F(AdsSimulated, DroppedAdNeverReportsItsLoad) {
    // With no fill, a load that did finish would have to call the failure handler, so its silence
    // means the load was given up.
    Install(0.0f);
    bool isReported = false;
    {
        // The handle ends with the inner block, before any frame has run; isReported lives outside
        // it so that a late call would still be seen.
        auto interstitial = sdk->CreateInterstitial("unit");
        interstitial->OnFailedToLoad([&](const AdError&) { isReported = true; });
        interstitial->LoadAd({});
    }
    t.RunUntil(2.0);
    EXPECT_FALSE(isReported);
    EXPECT_THAT(sdk->Interstitials(), IsEmpty());
}

TEST_F(AdsSimulated, InitialisationReportsItsAdapterAndTheMediationOnesAtTheNextPoll) {
    InitializationStatus reported;
    int calls = 0;
    sdk->Initialize([&](const InitializationStatus& status) {
        reported = status;
        ++calls;
    });
    // Asked for after Initialize, yet still part of its report, because the status is put together
    // at the poll and not during the call.
    sdk->InitializeMediationAdapter("SecondNetworkAdapter");
    EXPECT_EQ(calls, 0);
    // Three frames rather than one also show that the callback is not repeated.
    t.RunFrames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(reported.size(), 2u);
    // The SDK's own adapter comes first, followed by the mediation adapter.
    EXPECT_EQ(reported[0].adapterClassName, SimulatedAdSdk::kAdapterName);
    EXPECT_EQ(reported[0].state, AdapterState::Ready);
    EXPECT_EQ(reported[1].adapterClassName, "SecondNetworkAdapter");
    EXPECT_EQ(reported[1].state, AdapterState::Ready);
    EXPECT_THAT(sdk->MediationAdapters(), ElementsAre("SecondNetworkAdapter"));
}

TEST(AdsSimulatedDef, ReadsTheSettingsAndRejectsValuesOutOfRange) {
    Settings settings(Json{{"adsSimulatedLoadSeconds", 0.5}, {"adsSimulatedFillRate", 0.25},
                           {"adsSimulatedInterstitialSeconds", 2.0},
                           {"adsSimulatedAdapterReady", {{"Second", false}}}});
    SimulatedAdSdkDef def = SimulatedAdSdkDef::FromSettings(settings);
    EXPECT_FLOAT_EQ(def.loadSeconds, 0.5f);
    EXPECT_FLOAT_EQ(def.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(def.interstitialSeconds, 2.0f);
    EXPECT_EQ(def.adapterReady, (std::map<std::string, bool>{{"Second", false}}));

    // Each case changes one key in a copy of settings that were just accepted, so the error can
    // come only from that value. The fill rate is tried on both sides of 0 to 1, the two durations
    // below zero.
    for (auto [key, value] : {std::pair{"adsSimulatedFillRate", 1.5}, std::pair{"adsSimulatedFillRate", -0.1},
                              std::pair{"adsSimulatedLoadSeconds", -1.0},
                              std::pair{"adsSimulatedInterstitialSeconds", -1.0}}) {
        SCOPED_TRACE(key);
        Settings bad = settings;
        bad.Set(key, value);
        EXPECT_THROW((void)SimulatedAdSdkDef::FromSettings(bad), SettingsError);
    }
}

TEST(AdsFake, RecordsCallsInOrderAndSettlesLoadsByHand) {
    TestWorld t;
    auto owned = std::make_unique<FakeAdSdk>();
    // Bound before the move; the object stays where it is when the services take it over, so the
    // reference remains valid.
    FakeAdSdk& sdk = *owned;
    t->GetServices().ads = std::move(owned);
    // Set before Initialize, so that the callback receives these states, including an adapter that
    // is not ready.
    sdk.SetInitializationStatus({{"First", AdapterState::NotReady}, {"Second", AdapterState::Ready}});

    std::vector<std::string> initialized;
    sdk.Initialize([&](const InitializationStatus& status) {
        for (const auto& a : status)
            initialized.push_back(a.adapterClassName + (a.state == AdapterState::Ready ? " ready" : " not ready"));
    });
    sdk.InitializeMediationAdapter("Second");
    auto banner = sdk.CreateBanner("b-unit", BannerSize::Standard, ScreenEdge::Top);
    banner->LoadAd({});
    banner->Show();
    auto interstitial = sdk.CreateInterstitial("i-unit");
    std::vector<std::string> failures;
    interstitial->OnFailedToLoad([&](const AdError& e) { failures.push_back(e.message); });
    interstitial->LoadAd({});
    t.Frame();

    EXPECT_THAT(initialized, ElementsAre("First not ready", "Second ready"));
    // The frame above delivered the initialisation status but left the load alone; no amount of
    // time settles it here.
    EXPECT_TRUE(sdk.Banners()[0]->IsLoadPending());
    sdk.Banners()[0]->CompleteLoad();
    EXPECT_TRUE(sdk.Banners()[0]->IsLoaded());
    sdk.Interstitials()[0]->FailLoad("network down");
    EXPECT_THAT(failures, ElementsAre("network down"));
    EXPECT_FALSE(interstitial->IsLoaded());
    // This load has already failed, and a load can be settled once, so completing it now throws.
    EXPECT_THROW(sdk.Interstitials()[0]->CompleteLoad(), std::logic_error);
    banner->Hide();

    // Just the calls a game makes are recorded: CompleteLoad, FailLoad and the setting of handlers
    // leave no entry. Banners and interstitials are numbered separately, which is why both kinds
    // start at 1.
    EXPECT_THAT(sdk.Calls(), ElementsAre("initialize", "adapter Second", "banner 1 create b-unit standard top",
                                         "banner 1 load", "banner 1 show", "interstitial 1 create i-unit",
                                         "interstitial 1 load", "banner 1 hide"));
}

}  // namespace
}  // namespace plimble
