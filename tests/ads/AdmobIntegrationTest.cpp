// The ad network component through the app controller's front: the banner of each scene, the
// interstitials LoadLevel asks for and when they show, the adapters' log lines, the silent
// failures and the child-directed tag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "platform/services/Settings.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::AdsRig;

// The scratch folder is declared before the rig because members are built in that order and the
// rig needs the folder's path.
class AdmobIntegrationTest : public ::testing::Test {
protected:
    AdmobIntegrationTest() : rig(scratch.Folder(), AdsRig::Options{true, false, true}) {}
    // The calls after the controller's start (its initialisation).
    std::vector<std::string> CallsSinceStart() const {
        // Skips the calls counted by Start, so a test can list its own calls without repeating the
        // initialisation.
        const AdCallLog& calls = rig.ads->Calls();
        return {calls.begin() + static_cast<long>(startCalls), calls.end()};
    }
    void Start() {
        rig.Launch();
        startCalls = rig.ads->Calls().size();
    }

    testing::ScratchFolder scratch;
    AdsRig rig;
    size_t startCalls = 0;
};

TEST_F(AdmobIntegrationTest, InitialisesTheSdkAndTheMediationAdapterAndLogsEachAdapter) {
    // Set before the launch, since the adapters' states are reported by the initialisation that
    // the launch starts. For that reason this test does not use Start.
    rig.ads->SetInitializationStatus({{"First", AdapterState::NotReady}, {"Second", AdapterState::Ready}});
    rig.Launch();
    EXPECT_THAT(rig.ads->Calls(), ElementsAre("initialize", "adapter " + rig.Setting("adMediationAdapter")));
    // The adapters' lines are looked for only after a frame has run.
    rig.t.Frame();
    EXPECT_THAT(rig.Messages(), ::testing::IsSupersetOf({"Adapter: First not ready.", "Adapter: Second is initialized."}));

    // A controller brought by a later load of the home screen initialises nothing again.
    const size_t before = rig.ads->Calls().size();
    // Stands in for the controller object that a second load of the home screen would bring. It
    // gets the ad component too, so a repeated initialisation would show up as more calls.
    SceneObject& copy = rig.t->CreateObject("GameManager");
    copy.AddComponent<AdmobIntegration>();
    copy.AddComponent<GameManager>();
    rig.t.RunFrames(2);
    EXPECT_EQ(rig.ads->Calls().size(), before);
}

TEST_F(AdmobIntegrationTest, EachSceneGetsAFreshBannerOfItsSizeAndEdge) {
    Start();
    struct Case {
        int level;
        const char* expected;
    };
    // Levels 3 and 8 have a standard banner at the top, and 4, 5, 7, 9 and 11 a smart one at the
    // bottom. The others tried, with -1 and 100 among them, get the standard banner at the bottom.
    const Case cases[] = {
        {3, "standard top"},     {8, "standard top"},      {4, "smart bottom"},     {5, "smart bottom"},
        {7, "smart bottom"},     {9, "smart bottom"},      {11, "smart bottom"},    {0, "standard bottom"},
        {1, "standard bottom"},  {2, "standard bottom"},   {12, "standard bottom"}, {20, "standard bottom"},
        {100, "standard bottom"}, {-1, "standard bottom"},
    };
    const std::string unit = rig.Setting("adBannerUnitId");
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The call log keeps growing, so each case compares only what was added after this point.
        const size_t before = rig.ads->Calls().size();
        GameManager::level = static_cast<SceneIndex>(c.level);
        rig.Game().ShowBanner();
        // The number rises with each case because a banner is created anew and not reused: the
        // fifth case expects "banner 5".
        const std::string banner = "banner " + std::to_string(++number);
        EXPECT_THAT(std::vector<std::string>(rig.ads->Calls().begin() + static_cast<long>(before), rig.ads->Calls().end()),
                    ElementsAre(banner + " create " + unit + " " + c.expected, banner + " load", banner + " show"));
        rig.Game().HideBanner();
        EXPECT_EQ(rig.ads->Calls().back(), banner + " hide");
    }
}

TEST_F(AdmobIntegrationTest, LoadLevelAsksForAnInterstitialOnTheWayHomeToTheRhymesMenuAndToPuzzles) {
    struct Case {
        SceneIndex target;
        bool isRequested;
    };
    const Case cases[] = {
        {SceneIndex::MenuPuzzles, false}, {SceneIndex::RhymesMary, false},   {SceneIndex::RhymesYankee, false},
        {SceneIndex::MenuRhymes, true},   {SceneIndex::MainScene, true},     {SceneIndex::PuzzlesTwinkle, true},
        {SceneIndex::PuzzlesYankee, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        // A rig and folder of its own for each case make its interstitial number 1. The fixture's
        // rig is not launched here, as there is one controller per process.
        testing::ScratchFolder data;
        AdsRig one(data.Folder(), AdsRig::Options{true, false, true});
        one.Launch();
        const size_t before = one.ads->Calls().size();
        one.Game().LoadLevel(c.target);
        std::vector<std::string> calls(one.ads->Calls().begin() + static_cast<long>(before), one.ads->Calls().end());
        if (c.isRequested) {
            // LoadLevel creates and loads but does not show; showing is a separate call, made once
            // the next scene is open.
            EXPECT_THAT(calls, ElementsAre("interstitial 1 create " + one.Setting("adInterstitialUnitId"), "interstitial 1 load"));
        } else {
            EXPECT_THAT(calls, IsEmpty());
        }
    }
}

TEST_F(AdmobIntegrationTest, AnInterstitialShowsOnlyOnceItHasLoadedAndNeverLater) {
    Start();
    rig.Game().LoadLevel(SceneIndex::MenuRhymes);
    rig.Game().ShowInterstitial();  // the menu opened before the load finished
    rig.ads->Interstitials()[0]->CompleteLoad();
    rig.t.RunFrames(3);
    // No "show" follows, even though the load has completed by now: a call to show that comes too
    // early is dropped, not remembered.
    EXPECT_THAT(CallsSinceStart(), ElementsAre("interstitial 1 create " + rig.Setting("adInterstitialUnitId"),
                                               "interstitial 1 load"));

    // The next request replaces it; loaded, it shows once.
    AdmobIntegration& admob = *rig.Game().Object().GetComponent<AdmobIntegration>();
    admob.RequestInterstitial();
    rig.ads->Interstitials()[1]->CompleteLoad();
    rig.Game().ShowInterstitial();
    // The second call must do nothing, since an interstitial is used up once it has been shown.
    rig.Game().ShowInterstitial();
    EXPECT_EQ(std::count(rig.ads->Calls().begin(), rig.ads->Calls().end(), "interstitial 2 show"), 1);
    EXPECT_EQ(std::count(rig.ads->Calls().begin(), rig.ads->Calls().end(), "interstitial 1 show"), 0);
}

TEST_F(AdmobIntegrationTest, FailedLoadsAreAcceptedSilently) {
    Start();
    // Drops the launch's lines, so that any message left at the end comes from the failed loads.
    rig.t->GetLog().ClearLines();
    AdmobIntegration& admob = *rig.Game().Object().GetComponent<AdmobIntegration>();
    GameManager::level = SceneIndex::RhymesMary;
    rig.Game().ShowBanner();
    admob.RequestInterstitial();
    rig.ads->Banners()[0]->FailLoad("no fill");
    rig.ads->Interstitials()[0]->FailLoad("no fill");
    // Showing after a failed load must pass without a call for a new one and without a message.
    rig.Game().ShowInterstitial();
    rig.t.RunFrames(3);
    EXPECT_THAT(rig.Messages(), IsEmpty());
    EXPECT_EQ(rig.ads->Banners().size(), 1u) << "no retry";
    EXPECT_EQ(rig.ads->Interstitials().size(), 1u) << "no retry";
}

TEST_F(AdmobIntegrationTest, RequestsAreChildDirectedUnlessTheSettingIsOff) {
    // Both values are tried, since with true alone a tag that ignores the setting would pass too.
    for (const bool isChildDirected : {true, false}) {
        SCOPED_TRACE(isChildDirected);
        testing::ScratchFolder data;
        AdsRig one(data.Folder(), AdsRig::Options{true, false, true});
        // Changed before the launch, so the controller never runs with another value.
        one.t->GetServices().settings->Set("adsChildDirected", isChildDirected);
        one.Launch();
        GameManager::level = SceneIndex::RhymesABCSong;
        one.Game().ShowBanner();
        one.Game().LoadLevel(SceneIndex::MenuRhymes);
        EXPECT_EQ(one.ads->Banners()[0]->LastRequest().tagForChildDirectedTreatment, isChildDirected);
        // Banner and interstitial build their requests separately, so the tag is checked on both.
        EXPECT_EQ(one.ads->Interstitials()[0]->LastRequest().tagForChildDirectedTreatment, isChildDirected);
    }
}

TEST_F(AdmobIntegrationTest, WithoutAnSdkEveryStepDoesNothing) {
    // Taken away before the launch, so the start itself also runs without the service.
    rig.t->GetServices().ads.reset();
    rig.Launch();
    GameManager::level = SceneIndex::RhymesMary;
    rig.Game().ShowBanner();
    rig.Game().HideBanner();
    rig.Game().LoadLevel(SceneIndex::MenuRhymes);
    rig.Game().ShowInterstitial();
    rig.t.RunFrames(2);
    // With no call log to compare, the test rests on each step returning and no error being
    // recorded.
    EXPECT_TRUE(rig.t->FirstError().empty());
}

}  // namespace
}  // namespace plimble
