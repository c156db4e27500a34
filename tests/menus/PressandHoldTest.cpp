// The parental gate on a control: the word by id, the countdown texts, a hold cut short, a
// full hold performing its action once, every action by id and the exit lock's bypass.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menus/HomeRig.h"
#include "menus/PressandHold.h"
#include "platform/services/AppQuit.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Text.h"

namespace plimble {
namespace {

using testing::HomeRig;

// The doubled spaces, and the three after "second" in the next text, belong to the texts: the
// tests compare them character by character.
constexpr const char* kTwoSeconds = "Press  &  Hold  for  2  seconds  to  ";
constexpr const char* kOneSecond = "Press  &  Hold  for  1  second   to  ";

// A gated control on the home screen, with its text panel hidden.
struct GateRig {
    // Builds the control under the home screen and hides the panel before the gate is added, so a
    // panel seen later was shown by the gate. The id is set before any press, and the stored
    // record decides whether the exit lock is on.
    explicit GateRig(int buttonId, const GameData& stored = {}) : rig(stored) {
        rig.StartHome();
        SceneObject& control = rig.t->CreateObject("Control", rig.screen);
        panel = &rig.t->CreateObject("HoldText", &control);
        panel->SetActive(false);
        gate = &control.AddComponent<PressandHold>();
        gate->textPanel = panel;
        gate->secondsText = &rig.t->CreateObject("Seconds", panel).AddComponent<Text>();
        gate->buttonId = buttonId;
    }
    // Press and Release call the gate's handlers directly, with no finger, canvas or hit test in
    // between; FingersRig below goes the whole way through the input.
    void Press() { gate->OnPress({}); }
    void Release() { gate->OnRelease({}); }
    // RunUntil takes a moment on the rig's clock, so the length is added to the present time.
    void RunFor(double seconds) { rig.t.RunUntil(rig.t.Time() + seconds); }
    [[nodiscard]] const std::string& Shown() const { return gate->secondsText->text; }

    HomeRig rig;
    SceneObject* panel = nullptr;
    PressandHold* gate = nullptr;
};

TEST(PressandHold, SaysExitForTheIdsThatLeaveAndOpenForAllOthers) {
    // The ids worded as leaving something. The loop also tries the ids around them, one below zero
    // and some past the end: 12 gives "Exit", 11 and -1 give "Open".
    const std::vector<int> exits{0, 2, 10, 12, 13};
    for (int id = -1; id <= 16; ++id) {
        const bool isExit = std::find(exits.begin(), exits.end(), id) != exits.end();
        EXPECT_EQ(PressandHold::WordFor(id), isExit ? "Exit" : "Open") << id;
    }
    EXPECT_EQ(PressandHold::WordFor(32), "Open");
}

TEST(PressandHold, AHoldCutShortDoesNothingAndTheTextGoesTwoSecondsAfterThePress) {
    // Id 6 is the share control, whose list of shared texts shows directly whether, and how often,
    // the action was performed.
    GateRig g(6);
    const double pressedAt = g.rig.t.Time();
    g.Press();
    EXPECT_TRUE(g.panel->ActiveSelf());
    EXPECT_EQ(g.Shown(), std::string(kTwoSeconds) + "Open");
    // Past the one-second mark, so the text has already changed, yet half a second short of
    // acting.
    g.RunFor(1.5);
    g.Release();
    EXPECT_EQ(g.Shown(), std::string(kOneSecond) + "Open");
    EXPECT_TRUE(g.panel->ActiveSelf()) << "the text outlives the release";

    // The two checks stand one frame either side of two seconds after the press. The release at
    // 1.5 does not start the time again, or the text would stay until 3.5.
    g.rig.t.RunUntil(pressedAt + 2.0 - 1.0 / 60);
    EXPECT_TRUE(g.panel->ActiveSelf());
    g.rig.t.RunUntil(pressedAt + 2.0 + 1.0 / 60);
    EXPECT_FALSE(g.panel->ActiveSelf());
    // Runs to about four seconds after the press, so an action that came late would be seen as
    // well.
    g.RunFor(2);
    EXPECT_TRUE(g.rig.share->shared.empty());
}

TEST(PressandHold, SlidingOffTheControlStopsTheHoldToo) {
    GateRig g(6);
    g.Press();
    // One second on the control and two after leaving it: three in all, enough to share if the
    // exit were ignored.
    g.RunFor(1.0);
    g.gate->OnPointerExit({});
    g.RunFor(2);
    EXPECT_TRUE(g.rig.share->shared.empty());
}

TEST(PressandHold, ATwoSecondHoldPerformsTheActionOnceAtItsEnd) {
    GateRig g(6);
    const double pressedAt = g.rig.t.Time();
    g.Press();
    // One frame before the end nothing may have been shared; one frame after it the share is done
    // and the text is gone.
    g.rig.t.RunUntil(pressedAt + 2.0 - 1.0 / 60);
    EXPECT_TRUE(g.rig.share->shared.empty());
    g.rig.t.RunUntil(pressedAt + 2.0 + 1.0 / 60);
    EXPECT_EQ(g.rig.share->shared.size(), 1u);
    EXPECT_FALSE(g.panel->ActiveSelf());
    // Neither the release nor the three seconds after it may share again.
    g.Release();
    g.RunFor(3);
    EXPECT_EQ(g.rig.share->shared.size(), 1u);
}

TEST(PressandHold, EachIdReachesItsAction) {
    struct Case {
        int buttonId;
        const char* name;
        // Asked after a full hold. The checks on addresses compare the whole list, so a second
        // page opened by the same hold fails them too.
        std::function<bool(HomeRig&)> happened;
    };
    // Makes a check for one settings key; the key is a literal, so the returned function may keep
    // the pointer.
    const auto opened = [](const char* key) {
        return [key](HomeRig& rig) { return rig.urls->opened == std::vector<std::string>{rig.Setting(key)}; };
    };
    // The rig is not told to fail any address here, so the store link alone is expected, without
    // its web page.
    const auto storePage = [](HomeRig& rig) {
        return rig.urls->opened ==
               std::vector<std::string>{rig.Setting("storePageDeepLinkForm") + rig.Setting("storePackageId")};
    };
    const auto moreApps = [](HomeRig& rig) {
        return rig.urls->opened ==
               std::vector<std::string>{rig.Setting("publisherSearchDeepLinkForm") + rig.Setting("publisherName")};
    };
    // The video address is drawn at random between channel and playlist, so either one will do.
    const auto video = [](HomeRig& rig) {
        return rig.urls->opened.size() == 1 && (rig.urls->opened[0] == rig.Setting("videoChannelUrl") ||
                                                rig.urls->opened[0] == rig.Setting("videoPlaylistUrl"));
    };
    // Looks at each effect the other rows have outside the stored record: addresses, shares,
    // quitting, the scene and the blocked taps.
    const auto nothing = [](HomeRig& rig) {
        return rig.urls->opened.empty() && rig.share->shared.empty() && !rig.t->GetServices().quit->Requested() &&
               GameManager::level == SceneIndex::MainScene && !GameManager::TapsBlocked();
    };
    const Case cases[] = {
        {0, "exit on the home screen quits", [](HomeRig& rig) { return rig.t->GetServices().quit->Requested(); }},
        {1, "rate-us OK", [&](HomeRig& rig) { return rig.StoredRecord().isRateUs && storePage(rig); }},
        {2, "rate-us never", [](HomeRig& rig) { return rig.StoredRecord().isRateUsNever; }},
        {5, "more-apps canvas", [](HomeRig& rig) { return rig.moreAppsCanvas->ActiveSelf() && GameManager::TapsBlocked(); }},
        {6, "share", [](HomeRig& rig) { return rig.share->shared.size() == 1; }},
        {7, "more apps", moreApps},
        {8, "video", video},
        {9, "social page", opened("socialPageUrl")},
        {10, "in-house never, not built yet", nothing},
        {11, "in-house open, not built yet", nothing},
        {12, "puzzles menu", [](HomeRig&) { return GameManager::level == SceneIndex::MenuPuzzles; }},
        {13, "rhymes menu", [](HomeRig&) { return GameManager::level == SceneIndex::MenuRhymes; }},
        {20, "no action", nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so addresses and shares left by one action cannot count for the
        // next.
        GateRig g(c.buttonId);
        g.Press();
        // Halfway through the hold the text must have changed to one second, with the word that
        // WordFor gives for this id.
        g.RunFor(1.0);
        EXPECT_EQ(g.Shown(), kOneSecond + PressandHold::WordFor(c.buttonId));
        // The other second and one frame, so the release comes after the action.
        g.RunFor(1.0 + 1.0 / 60);
        g.Release();
        EXPECT_TRUE(c.happened(g.rig));
    }
}

// Gated controls on a canvas over the home screen, pressed by real fingers.
struct FingersRig {
    // Each control gets its own rectangle, image, gate and text panel, and its centre in screen
    // pixels is kept for the fingers.
    explicit FingersRig(const std::vector<int>& buttonIds) {
        home.StartHome();
        SceneObject& canvas = home.t->CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // The size behind the 640 and 360 used for the centres below.
        input.SetScreenSize(1280, 720);
        // Side by side, 400 pixels apart, about the screen's centre.
        for (size_t i = 0; i < buttonIds.size(); ++i) {
            SceneObject& control = home.t->CreateObject("Control" + std::to_string(i), &canvas);
            // Two controls land at -200 and 200, a single one at 0.
            const float x = 400.0f * static_cast<float>(i) - 200.0f * static_cast<float>(buttonIds.size() - 1);
            control.AddComponent<UIRect>().position = {x, 0};
            control.AddComponent<Image>();
            auto& gate = control.AddComponent<PressandHold>();
            gate.textPanel = &home.t->CreateObject("HoldText", &control);
            gate.secondsText = &home.t->CreateObject("Seconds", gate.textPanel.Get()).AddComponent<Text>();
            gate.buttonId = buttonIds[i];
            // Rectangles are placed from the middle of the canvas and touches in screen pixels, so
            // half the screen is added: -200 becomes 440 and 200 becomes 840.
            centres.push_back({640 + x, 360});
        }
    }
    // `fingers` fingers down on the controls (finger f on control f % controls), finger f
    // `stagger` * f seconds after the first, all lifted `seconds` after the first.
    void Hold(int fingers, double seconds, double stagger = 0) {
        const double start = home.t.Time();
        std::vector<Touch> down;
        while (home.t.Time() < start + seconds) {
            // Done before new fingers are added, so each finger is Began for exactly one frame.
            for (Touch& touch : down) touch.phase = TouchPhase::Stationary;
            // The size of the list is the number of the next finger. With a stagger of 0 all of
            // them go down in the first frame; with 0.5 the second joins half a second later. The
            // small margin makes up for rounding in the clock.
            for (int id = static_cast<int>(down.size()); id < fingers && home.t.Time() + 1e-9 >= start + stagger * id; ++id)
                down.push_back({id, centres[static_cast<size_t>(id) % centres.size()], TouchPhase::Began});
            input.SetTouches(down);
            home.t.Frame();
        }
        // The lift is reported for one frame, then the list is emptied so the fingers are gone
        // from the input.
        for (Touch& touch : down) touch.phase = TouchPhase::Ended;
        input.SetTouches(down);
        home.t.Frame();
        input.SetTouches({});
        // Three idle seconds, longer than a full hold, so a hold that went on after the lift would
        // still act before the test looks.
        home.t.RunUntil(home.t.Time() + 3);
    }

    HomeRig home;
    // Bound to the input inside the home rig, which therefore has to be declared first.
    Input& input = home.t->GetInput();
    std::vector<Vector2> centres;
};

TEST(PressandHold, AFingerHeldOnTheControlForTwoSecondsActsAndATapDoesNot) {
    FingersRig g({6});
    // A tap of two frames; the hold below lasts two frames more than it needs.
    g.Hold(1, 1.0 / 30);
    EXPECT_TRUE(g.home.share->shared.empty());
    g.Hold(1, 2.0 + 1.0 / 30);
    EXPECT_EQ(g.home.share->shared.size(), 1u);
}

TEST(PressandHold, OneHoldActsOnceWhateverTheFingersAndControlsHeldTogether) {
    struct Case {
        const char* name;
        std::vector<int> buttonIds;
        int fingers;
        double stagger;  // seconds between one finger and the next
        std::function<bool(HomeRig&)> actedOnce;
    };
    // Also wants no address opened, so in the last row a social page that acted after the share
    // would fail it.
    const auto sharedOnce = [](HomeRig& rig) { return rig.share->shared.size() == 1 && rig.urls->opened.empty(); };
    // Each hold lasts three seconds, so even a finger that comes half a second late is down for
    // 2.5, long enough to act by itself if it were let. For rate and never, the check wants
    // exactly one of the two answers saved and leaves open which.
    const Case cases[] = {
        {"three fingers on share", {6}, 3, 0, sharedOnce},
        {"ten fingers on the social page", {9}, 10, 0,
         [](HomeRig& rig) { return rig.urls->opened == std::vector<std::string>{rig.Setting("socialPageUrl")}; }},
        {"a second finger half a second later", {6}, 2, 0.5, sharedOnce},
        {"rate and never together", {1, 2}, 2, 0,
         [](HomeRig& rig) { return rig.StoredRecord().isRateUs != rig.StoredRecord().isRateUsNever; }},
        {"share, then the social page half a second later", {6, 9}, 2, 0.5, sharedOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FingersRig g(c.buttonIds);
        g.Hold(c.fingers, 3.0, c.stagger);
        EXPECT_TRUE(c.actedOnce(g.home)) << g.home.share->shared.size() << " shared, " << g.home.urls->opened.size()
                                         << " opened";
    }
}

TEST(PressandHold, TheExitLockTurnedOffLetsOnlyTheExitControlActOnAPress) {
    GameData unlocked;
    unlocked.isChildLockOff = true;
    {
        GateRig g(0, unlocked);
        g.Press();
        // Checked with no frame run since the press: the exit acts within the press itself.
        EXPECT_TRUE(g.rig.t->GetServices().quit->Requested());
        EXPECT_FALSE(g.panel->ActiveSelf()) << "no text, no hold";
    }
    {
        // The word for 12 is "Exit" too, but it leads to the puzzles menu and keeps its hold: a
        // tap leaves the scene as it is and two seconds change it.
        GateRig g(12, unlocked);
        g.Press();
        g.Release();
        g.RunFor(3);
        EXPECT_EQ(GameManager::level, SceneIndex::MainScene);
        g.Press();
        g.RunFor(2.0 + 1.0 / 60);
        EXPECT_EQ(GameManager::level, SceneIndex::MenuPuzzles);
    }
    {
        // With the default record the lock is on, so the same exit control needs its hold again.
        GateRig g(0);
        g.Press();
        g.Release();
        g.RunFor(3);
        EXPECT_FALSE(g.rig.t->GetServices().quit->Requested()) << "locked: a tap does not exit";
    }
}

}  // namespace
}  // namespace plimble
