// The home screen's in-house ad step: every second start of the home screen in a launch,
// when no rating was asked for, the ad is not done and its picture has arrived.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdInHouse.h"
#include "menus/HomeRig.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::HomeRig;

// The in-house ad beside the rig's controller, its picture in hand and ready.
AdInHouse& GiveAd(HomeRig& rig) {
    auto& ads = rig.Game().Object().AddComponent<AdInHouse>();
    // Any overlay serves: the step's effect is that one is placed.
    ads.inHouseAdsPrefab = rig.t->GetServices().assets->Get<Template>("menus_rate_us");
    ads.adImage = std::make_shared<Texture>();
    rig.Game().inhouseAds = &ads;
    rig.Game().isInHouseAdReady = true;
    return ads;
}

// Which of four starts of the home screen show the ad.
std::vector<bool> ShownOnFourStarts(HomeRig& rig, AdInHouse& ads) {
    std::vector<bool> shown;
    for (int start = 0; start < 4; ++start) {
        rig.StartHome();
        shown.push_back(static_cast<bool>(ads.InHouseCanvas()));
        ads.InHouseCanvasClose();
        rig.t.Frame();
        rig.LeaveHome();
    }
    return shown;
}

TEST(HomeInHouseAd, ShowsOnEverySecondStartOfTheHomeScreenWhenItIsReady) {
    HomeRig rig;
    AdInHouse& ads = GiveAd(rig);
    EXPECT_EQ(ShownOnFourStarts(rig, ads), (std::vector<bool>{false, true, false, true}));
}

TEST(HomeInHouseAd, StaysAwayWhenDoneNotReadyWithoutAPictureOrAfterARatingRequest) {
    struct Case {
        const char* name;
        std::function<void(HomeRig&, AdInHouse&)> change;
    };
    const Case cases[] = {
        {"done", [](HomeRig& rig, AdInHouse&) { rig.Record().isInHouseAdClicked = true; }},
        {"not ready", [](HomeRig& rig, AdInHouse&) { rig.Game().isInHouseAdReady = false; }},
        {"no picture", [](HomeRig&, AdInHouse& ads) { ads.adImage = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeRig rig;
        AdInHouse& ads = GiveAd(rig);
        c.change(rig, ads);
        EXPECT_EQ(ShownOnFourStarts(rig, ads), (std::vector<bool>{false, false, false, false}));
    }

    // Three counted launches: the second start asks for a rating for certain, and the ad
    // waits for the fourth.
    GameData played;
    played.timesPlayed = 2;
    HomeRig rig(played);
    AdInHouse& ads = GiveAd(rig);
    rig.StartHome();
    rig.LeaveHome();
    rig.StartHome();
    EXPECT_TRUE(rig.t->Find("RateUs"));
    EXPECT_FALSE(ads.InHouseCanvas());
}

}  // namespace
}  // namespace plimble
