// The rate-us dialog: the stars filling one by one with a sound, and OK, never and close
// with what each keeps in the record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/HomeRig.h"
#include "menus/RateUsStarClick.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/Image.h"

namespace plimble {
namespace {

using testing::HomeRig;

constexpr double kFrame = 1.0 / 60;  // seconds

// The home screen with its rate-us dialog open.
struct DialogRig {
    // The time is noted just before the dialog shows, with no frame between, so the star times can
    // be counted from it.
    DialogRig() {
        home = &rig.StartHome();
        opened = rig.t.Time();
        home->ShowRateUsCanvas();
        stars = rig.t->Find("RateUs")->GetComponent<RateUsStarClick>();
    }
    // "e" for each empty star, "f" for each filled one.
    std::string Stars() const {
        std::string shown;
        for (const Ref<Button>& star : stars->btnStars)
            shown += star->Object().GetComponent<Image>()->sprite == stars->starImages[1] ? "f" : "e";
        return shown;
    }

    HomeRig rig;
    SceneManagerHome* home = nullptr;
    RateUsStarClick* stars = nullptr;
    double opened = 0;
};

TEST(RateUs, StarsFillOneByOneWithASoundAndStartEmptyEachTimeTheDialogShows) {
    DialogRig d;
    ASSERT_TRUE(d.stars);
    EXPECT_EQ(d.home->RateUs(), &d.stars->Object());
    EXPECT_TRUE(GameManager::TapsBlocked());
    EXPECT_EQ(d.Stars(), "eee");
    SoundSource* sound = d.stars->Object().GetComponent<SoundSource>();
    // One star fills every 0.3 seconds. The entries one frame early pin the first and the last
    // star to their exact frame.
    for (const auto& [at, shown] : std::vector<std::pair<double, std::string>>{
             {0.3 - kFrame, "eee"}, {0.3, "fee"}, {0.6, "ffe"}, {0.9 - kFrame, "ffe"}, {0.9, "fff"}}) {
        // Each moment is counted from the opening, not from the step before, so no error adds up.
        d.rig.t.RunUntil(d.opened + at);
        EXPECT_EQ(d.Stars(), shown) << at;
        // The exact comparison holds because the value is the same literal as in the list, not a
        // computed one.
        if (at == 0.3) {
            EXPECT_TRUE(sound->IsPlaying());
        }
    }
    d.stars->Object().SetActive(false);
    d.stars->Object().SetActive(true);
    EXPECT_EQ(d.Stars(), "eee") << "enabled again, the stars start over";
}

TEST(RateUs, OkSavesTheAnswerOnceAndOpensTheStorePageOrItsWebPage) {
    for (bool isAlreadyRated : {false, true}) {
        SCOPED_TRACE(isAlreadyRated ? "rated before" : "first answer");
        DialogRig d;
        // Makes the store link fail, so the web page has to follow; the list of opened addresses
        // keeps the failed try too, hence two entries.
        d.rig.urls->FailPrefix("market://", "no store app");
        // Changed in memory and not saved. If OK saves nothing, the stored answer therefore stays
        // false: rated before gives false, a first answer gives true.
        d.rig.Record().isRateUs = isAlreadyRated;
        d.home->RateUsOKButtonClick();
        EXPECT_EQ(d.rig.StoredRecord().isRateUs, !isAlreadyRated) << "saved only when it changes";
        // The director lets go of the dialog at once, while the object itself is looked for only
        // after a frame has run.
        EXPECT_FALSE(d.home->RateUs());
        EXPECT_FALSE(GameManager::TapsBlocked());
        const std::vector<std::string> opened{d.rig.Setting("storePageDeepLinkForm") + d.rig.Setting("storePackageId"),
                                              d.rig.Setting("storePageWebForm") + d.rig.Setting("storePackageId")};
        EXPECT_EQ(d.rig.urls->opened, opened);
        EXPECT_TRUE(d.rig.Logged("no store app"));
        d.rig.t.Frame();
        EXPECT_FALSE(d.rig.t->Find("RateUs"));
    }
}

TEST(RateUs, NeverIsSavedAtOnceAndCloseKeepsNothing) {
    {
        DialogRig d;
        d.home->RateUsNeverButtonClick();
        EXPECT_TRUE(d.rig.StoredRecord().isRateUsNever);
        EXPECT_FALSE(GameManager::TapsBlocked());
        EXPECT_TRUE(d.rig.urls->opened.empty());
    }
    {
        DialogRig d;
        // A copy of the whole stored record, so a change to any field it compares would show, not
        // just the two answers.
        const GameData before = d.rig.StoredRecord();
        // Closed through the dialog's own component here, and the director's tap switch must still
        // come back.
        d.stars->CloseRateUS();
        EXPECT_EQ(d.rig.StoredRecord(), before);
        EXPECT_FALSE(GameManager::TapsBlocked());
        d.rig.t.Frame();
        EXPECT_FALSE(d.rig.t->Find("RateUs"));
        d.home->HideRateUsCanvas();  // with no dialog open, only the switch
        EXPECT_FALSE(GameManager::TapsBlocked());
    }
}

TEST(RateUs, ADialogWithoutStarsFillsNothing) {
    HomeRig rig;
    SceneObject& dialog = rig.t->CreateObject("Empty");
    auto& sound = dialog.AddComponent<SoundSource>();
    auto& stars = dialog.AddComponent<RateUsStarClick>();
    // About one second, longer than the 0.9 that three stars take, so a fill or sound without
    // stars would have had its time.
    rig.t.RunFrames(60);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(stars.btnStars.empty());
}

}  // namespace
}  // namespace plimble
