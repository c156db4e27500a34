// The home screen director: the rate-us rule and the launch count over first and later
// starts, the rate button for new users, the more-apps link from the server as outside
// input, the ways out by number and the modal switch left clear when the screen goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/SceneManagerPuzzle.h"
#include "menus/HomeRig.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Random.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::HomeRig;

// A stored record as earlier launches left it; the start under test adds one more.
GameData Played(int times) {
    GameData record;
    record.timesPlayed = times;
    return record;
}

TEST(SceneManagerHome, FirstStartOfALaunchCountsItAndNeverAsksForARating) {
    struct Case {
        const char* name;
        // The record before the start, so Played(2) is a third launch and ends with a count of 3.
        // The rate button is expected from that count on, whether or not the user has rated.
        GameData stored;
        int timesPlayed;   // after the start
        bool isRateButtonShown;
    };
    GameData rated = Played(5);
    rated.isRateUs = true;
    const Case cases[] = {
        {"brand-new user", {}, 1, false},
        {"second launch", Played(1), 2, false},
        {"third launch", Played(2), 3, true},
        {"fourth launch", Played(3), 4, true},
        {"rated long ago", rated, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeRig rig(c.stored);
        // Taps are blocked beforehand, so finding them free afterwards shows that the start clears
        // the switch and does not merely leave it alone.
        GameManager::BlockTaps(true);
        rig.StartHome();
        EXPECT_FALSE(rig.t->Find("RateUs")) << "no dialog on the first start of a launch";
        EXPECT_FALSE(GameManager::TapsBlocked());
        // The record in memory and the one read back from storage are checked apart: a count
        // raised but not saved would pass here and fail on the next line.
        EXPECT_EQ(rig.Record().timesPlayed, c.timesPlayed);
        EXPECT_EQ(rig.StoredRecord().timesPlayed, c.timesPlayed) << "the count is saved at once";
        // Counts the starts of the home screen within one launch, unlike timesPlayed, which goes
        // up once per launch; the return home in the next test makes it 2.
        EXPECT_EQ(GameManager::gameLoadTimes, 1);
        EXPECT_EQ(rig.rateButton->ActiveSelf(), c.isRateButtonShown);
    }
}

TEST(SceneManagerHome, TheReturnHomeAfterTheThirdLaunchAsksForCertain) {
    // The first start raises the count to 3. The second start, in the same launch, then asks
    // without leaving it to the draw.
    HomeRig rig(Played(2));
    rig.StartHome();
    rig.LeaveHome();
    SceneManagerHome& home = rig.StartHome();
    // Stops the test here, as the next line uses the dialog's object.
    ASSERT_TRUE(home.RateUs());
    EXPECT_EQ(home.RateUs()->Name(), "RateUs");
    EXPECT_TRUE(GameManager::TapsBlocked());
    EXPECT_EQ(rig.Record().timesPlayed, 3) << "only the first start of a launch counts";
    EXPECT_EQ(GameManager::gameLoadTimes, 2);
}

TEST(SceneManagerHome, LaterReturnsAskOneTimeInThreeByTheSeededDraw) {
    int asked = 0;
    const int runs = 24;
    for (unsigned seed = 1; seed <= runs; ++seed) {
        SCOPED_TRACE(seed);
        // With three launches stored the first start makes it 4, past the one return that asks for
        // certain, so the draw decides.
        HomeRig rig(Played(3), seed);
        rig.StartHome();
        rig.LeaveHome();
        rig.StartHome();
        // The start's one draw is the first of the seed's sequence.
        Random probe(seed);
        // Repeats the director's draw with the same seed and range. Another draw taken from that
        // sequence before it would shift the results and break this comparison.
        const bool isDrawn = probe.Range(1, 4) == 1;
        EXPECT_EQ(static_cast<bool>(rig.t->Find("RateUs")), isDrawn);
        asked += isDrawn ? 1 : 0;
    }
    // Both outcomes have to turn up among the 24 seeds, or the comparison above would have tried
    // just one of them.
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, runs);
}

TEST(SceneManagerHome, AnAnswerGivenOnceIsNeverAskedAgain) {
    for (bool isNever : {false, true}) {
        SCOPED_TRACE(isNever ? "never" : "rated");
        // Two stored launches are the case that otherwise asks for certain, so a missing dialog
        // can be put down to the answer. The next line sets one of the two flags, picked by the
        // conditional.
        GameData stored = Played(2);
        (isNever ? stored.isRateUsNever : stored.isRateUs) = true;
        HomeRig rig(stored);
        rig.StartHome();
        rig.LeaveHome();
        rig.StartHome();
        EXPECT_FALSE(rig.t->Find("RateUs"));
    }
}

TEST(SceneManagerHome, LeavingTheHomeScreenWithSomethingOpenLeavesTapsOn) {
    HomeRig rig(Played(2));
    rig.StartHome();
    rig.LeaveHome();
    SceneManagerHome& home = rig.StartHome();
    ASSERT_TRUE(GameManager::TapsBlocked()) << "the dialog is open";
    // Dialog, more-apps canvas and settings panel are now all open and none is closed again, so
    // leaving the screen has to clear the switch by itself.
    home.ShowMoreAppsCanvas(true);
    home.ShowSetting(true);
    rig.LeaveHome();
    EXPECT_FALSE(GameManager::TapsBlocked());
    EXPECT_FALSE(SceneManagerHome::instance);
}

TEST(SceneManagerHome, ASecondDirectorGivesWayToTheFirst) {
    HomeRig rig;
    SceneManagerHome& first = rig.StartHome();
    SceneObject& other = rig.t->CreateObject("OtherHome");
    other.AddComponent<SceneManagerHome>();
    // The second director's object is gone after this frame. The instance still points to the
    // first, and the second has not counted as a start of the home screen.
    rig.t.Frame();
    EXPECT_EQ(SceneManagerHome::instance, &first);
    EXPECT_FALSE(rig.t->Find("OtherHome"));
    EXPECT_EQ(GameManager::gameLoadTimes, 1);
}

// The puzzle service outlives its scenes until the home screen starts; then the next puzzle
// scene brings its own.
TEST(SceneManagerHome, EachStartRemovesTheLeftoverPuzzleService) {
    HomeRig rig;
    SceneObject& service = rig.t->CreateObject("PuzzleService");
    service.AddComponent<SoundSource>();
    service.AddComponent<SceneManagerPuzzle>();
    rig.t.Frame();
    ASSERT_TRUE(SceneManagerPuzzle::instance);
    rig.StartHome();
    // The leftover service is looked for after a frame has run since the start that removes it.
    rig.t.Frame();
    EXPECT_FALSE(SceneManagerPuzzle::instance);
    EXPECT_FALSE(rig.t->Find("PuzzleService"));

    SceneObject& next = rig.t->CreateObject("NextPuzzleService");
    next.AddComponent<SoundSource>();
    auto& fresh = next.AddComponent<SceneManagerPuzzle>();
    // Holds with no frame run: the new service takes the place as soon as it is added, which it
    // can because the old one has cleared it.
    EXPECT_EQ(SceneManagerPuzzle::instance.Get(), &fresh);
}

// A fresh start of the home screen with the more-apps list file answered by `response`.
std::string FetchedLink(HomeRig& rig, const ScriptedResponse& response) {
    // Leaving comes first so the helper can be called again and again on one rig; the first call,
    // with no home screen yet, passes through it as well.
    rig.LeaveHome();
    // Scripted before the start, because the start is what asks for the file. The three frames
    // after it leave time for the answer to be taken in.
    rig.web->Script(rig.Setting("moreAppsListUrl"), response);
    SceneManagerHome& home = rig.StartHome();
    rig.t.RunFrames(3);
    return home.MoreAppsLink();
}

std::string DefaultLink(HomeRig& rig) { return rig.Setting("publisherSearchDeepLinkForm") + rig.Setting("publisherName"); }

TEST(MoreAppsLink, AStoreOrWebAddressReplacesTheDefaultAsItStands) {
    // One body ends in a line feed, one in nothing and one in a carriage return and line feed with
    // its scheme in capitals. All three must come through unchanged, byte for byte.
    for (const std::string body : {"market://details?id=com.plimble.zoo.sticker\n", "https://apps.plimble-games.example/all",
                                   "HTTP://apps.plimble-games.example/all\r\n"}) {
        SCOPED_TRACE(body);
        HomeRig rig;
        EXPECT_EQ(FetchedLink(rig, ScriptedResponse::Text(200, body)), body) << "used with its line break";
        // The helper returns just the link, so the running director is reached through its
        // instance.
        SceneManagerHome::instance->MoreAppsButtonClick();
        EXPECT_EQ(rig.urls->opened, std::vector<std::string>{body});
    }
}

TEST(MoreAppsLink, StartsAtThePublisherSearchAndKeepsItWhenTheFileFails) {
    HomeRig rig;
    // The scripted answer is a good one, so what keeps the default is being offline.
    rig.t->GetServices().reachability = std::make_unique<FixedReachability>(false);
    EXPECT_EQ(FetchedLink(rig, ScriptedResponse::Text(200, "https://apps.plimble-games.example/")), DefaultLink(rig));
    EXPECT_TRUE(rig.web->Requested().empty()) << "offline: nothing is asked for";

    rig.t->GetServices().reachability = std::make_unique<FixedReachability>(true);
    // The body would be accepted with a 200; here the status alone keeps it from being used.
    EXPECT_EQ(FetchedLink(rig, ScriptedResponse::Text(404, "market://details?id=com.plimble.gone")), DefaultLink(rig));
    EXPECT_EQ(FetchedLink(rig, ScriptedResponse::NetworkError("connection refused")), DefaultLink(rig));
    // One request for the 404 and one for the network error; the offline start added none.
    EXPECT_EQ(rig.web->Requested().size(), 2u) << "fetched again by each new director";
}

TEST(MoreAppsLink, AnythingButAShortHttpOrMarketAddressIsLoggedAndNotUsed) {
    const std::string site = "https://apps.plimble-games.example/";
    // The site part has 35 characters, so 1965 letters bring this to exactly 2000, the longest
    // link still used. One letter more is refused.
    const std::string longest = site + std::string(2000 - site.size(), 'a');
    const std::string notAnAddress = "it is not an http, https or market address";
    struct Case {
        std::string body;
        std::string reason;  // "" when the body is used
    };
    // The third row has its line break in the middle, with a second address after it, and is
    // refused, while a break at the very end is accepted. The last row is over both limits, and
    // the reason given is the size of the body, not the number of characters.
    const Case cases[] = {
        {"javascript:alert(1)", notAnAddress},
        {"file:///data/savedGame.dat", notAnAddress},
        {"market://details?id=com.plimble.zoo\nhttps://elsewhere.example/", notAnAddress},
        {"https://apps.plimble-games.example/two words", notAnAddress},
        {"", notAnAddress},
        {longest, ""},
        {longest + "a", "it is longer than 2000 characters"},
        {site + std::string(64 * 1024, 'a'), "the body is over 64 KiB"},
    };
    HomeRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        // The rows share one rig and several share one reason, so an older line could otherwise
        // pass for this row's.
        rig.t->GetLog().ClearLines();
        const std::string link = FetchedLink(rig, ScriptedResponse::Text(200, c.body));
        // A body that is used has no reason to look for, so the row ends before the checks on the
        // log and the default.
        if (c.reason.empty()) {
            EXPECT_EQ(link, c.body);
            continue;
        }
        EXPECT_EQ(link, DefaultLink(rig));
        EXPECT_TRUE(rig.Logged("More apps link not used: " + c.reason));
        rig.urls->opened.clear();
        // Looks beyond the stored link to what the button really opens: the refused address must
        // not reach the platform.
        SceneManagerHome::instance->MoreAppsButtonClick();
        EXPECT_EQ(rig.urls->opened, std::vector<std::string>{DefaultLink(rig)});
    }
}

TEST(SceneManagerHome, MoreAppsFallsBackToThePublisherWebSearch) {
    HomeRig rig;
    rig.urls->FailPrefix("market://", "no store app");
    SceneManagerHome& home = rig.StartHome();
    home.MoreAppsButtonClick();
    const std::string web = rig.Setting("publisherSearchWebForm") + rig.Setting("publisherName");
    // The last address opened, because the failed store link stands before it in the list.
    EXPECT_EQ(rig.urls->opened.back(), web);
    EXPECT_TRUE(rig.Logged("no store app"));
}

TEST(SceneManagerHome, AppAdClickOpensTheOtherAppsByNumberAndTheMoreAppsLinkAt18) {
    struct Case {
        int appId;
        const char* opened;  // a settings key, or "" for nothing
    };
    // Both edges of the range are tried: 0 and 19 open nothing, 1 and 17 are the first and last
    // numbers with a settings key of their own, and 18 is the more-apps link.
    const Case cases[] = {
        {-1, ""}, {0, ""}, {1, "otherAppLink1"}, {9, "otherAppLink9"}, {17, "otherAppLink17"}, {18, "more apps"}, {19, ""},
    };
    HomeRig rig;
    SceneManagerHome& home = rig.StartHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appId);
        rig.urls->opened.clear();
        home.AppAdClick(c.appId);
        std::vector<std::string> expected;
        // "more apps" is a mark of this table, not a settings key, so it is sorted out first. The
        // second test looks at the first character, which makes "" expect an empty list.
        if (std::string(c.opened) == "more apps") expected.push_back(home.MoreAppsLink());
        else if (*c.opened) expected.push_back(rig.Setting(c.opened));
        EXPECT_EQ(rig.urls->opened, expected);
    }
}

TEST(SceneManagerHome, SharesTheStorePageAndOpensTheVideoAndSocialPages) {
    HomeRig rig;
    SceneManagerHome& home = rig.StartHome();
    home.ShareText();
    // Stops here if nothing was shared, since the next lines read the first entry: its title, then
    // its text.
    ASSERT_EQ(rig.share->shared.size(), 1u);
    EXPECT_EQ(rig.share->shared[0].first, "Plimble");
    EXPECT_EQ(rig.share->shared[0].second, "TRY THIS AWESOME KIDS GAME. GET IT ON THE GOOGLE PLAYSTORE AT - " +
                                               rig.Setting("storePageWebForm") + rig.Setting("storePackageId"));

    home.FacebookClick();
    EXPECT_EQ(rig.urls->opened, std::vector<std::string>{rig.Setting("socialPageUrl")});

    // The draw picks the channel on 0 and the playlist on 1; both come up.
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        rig.urls->opened.clear();
        home.ShowYoutube();
        // Each click opens exactly one page, and the test stops otherwise, because the next line
        // reads that entry.
        ASSERT_EQ(rig.urls->opened.size(), 1u);
        seen.push_back(rig.urls->opened[0]);
    }
    for (const char* key : {"videoChannelUrl", "videoPlaylistUrl"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), rig.Setting(key)), seen.end()) << key;
}

TEST(SceneManagerHome, TheMoreAppsCanvasAndTheSettingsPanelBlockTapsWhileOpen) {
    HomeRig rig;
    SceneManagerHome& home = rig.StartHome();
    home.ShowMoreAppsCanvas(true);
    EXPECT_TRUE(rig.moreAppsCanvas->ActiveSelf());
    EXPECT_TRUE(GameManager::TapsBlocked());
    home.ShowMoreAppsCanvas(false);
    EXPECT_FALSE(rig.moreAppsCanvas->ActiveSelf());
    EXPECT_FALSE(GameManager::TapsBlocked());

    SceneObject& panel = rig.t->CreateObject("Settings", rig.screen);
    home.TogglePanel(&panel);
    // The panel starts shown, so the first toggle hides it and the second brings it back.
    EXPECT_FALSE(panel.ActiveSelf());
    home.TogglePanel(&panel);
    EXPECT_TRUE(panel.ActiveSelf());
    home.ShowSetting(true);
    EXPECT_TRUE(GameManager::TapsBlocked());
    home.ShowSetting(false);
    EXPECT_FALSE(GameManager::TapsBlocked());
}

}  // namespace
}  // namespace plimble
