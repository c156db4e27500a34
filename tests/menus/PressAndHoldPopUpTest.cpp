// The press-and-hold popup: the opener is told only after two uninterrupted seconds of the
// first finger, a release loses the progress, and however the popup goes taps come back.

#include <gtest/gtest.h>

#include "menus/IPressHold.h"
#include "menus/MenuRig.h"
#include "menus/PressAndHoldPopUp.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"

namespace plimble {
namespace {

// Stands in for the opener and counts how often it is told, so a second call shows as 2.
class HoldOpener : public Component, public IPressHold {
public:
    void PressComplete() override { ++told; }
    int told = 0;
};

class PressAndHoldPopUpTest : public testing::MenuRig {
protected:
    void SetUp() override {
        MenuRig::SetUp();
        Open();
    }
    // Also called in the middle of a test once a popup has gone: the plain pointers below belong
    // to the popup just opened and have to be looked up again for the next one.
    void Open() {
        popup = &OpenPopUp();
        hold = t->Find("PopUp/Hold")->GetComponent<PressAndHoldPopUp>();
        hold->callingClassType = &opener;
        slider = t->Find("PopUp/Slider")->GetComponent<Slider>();
        bar = t->Find("PopUp/Slider/Bar");
        GameManager::BlockTaps(true);  // as the opener leaves it
    }

    HoldOpener& opener = t->CreateObject("Opener").AddComponent<HoldOpener>();
    // Reads as false once the popup is destroyed, which the tests use to tell whether it is still
    // there.
    Ref<SceneObject> popup;
    PressAndHoldPopUp* hold = nullptr;
    Slider* slider = nullptr;
    SceneObject* bar = nullptr;
};

TEST_F(PressAndHoldPopUpTest, OnlyTwoUninterruptedSecondsTellTheOpener) {
    Press(kScreenCentre);
    EXPECT_TRUE(bar->ActiveSelf()) << "the bar shows while pressed";
    // The press has already run one frame, so 1/60 is taken off and the hold adds up to 1.9
    // seconds.
    Keep(kScreenCentre, 1.9 - 1.0 / 60);
    EXPECT_NEAR(slider->value, 1.9f, 1e-4f) << "the slider shows the seconds held";
    Release(kScreenCentre);
    EXPECT_EQ(opener.told, 0);
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_EQ(slider->value, 0);

    Press(kScreenCentre);
    Keep(kScreenCentre, 1.9 - 1.0 / 60);
    EXPECT_EQ(opener.told, 0) << "the second press starts again from 0";
    EXPECT_NEAR(slider->value, 1.9f, 1e-4f);
    // From 1.9 this reaches 2.0 and one frame more, so the check does not hang on rounding at the
    // very end.
    Keep(kScreenCentre, 0.1 + 1.0 / 60);
    EXPECT_EQ(opener.told, 1) << "told once the slider is full";
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_EQ(slider->value, 0);
    Keep(kScreenCentre, 1.0);
    EXPECT_EQ(opener.told, 1) << "a finger kept down after completion is not a new hold";
    EXPECT_TRUE(popup) << "the popup waits for its opener or its close control";
}

TEST_F(PressAndHoldPopUpTest, TheHoldIsTheFirstFingersWhateverOtherFingersDo) {
    Input& input = t->GetInput();
    // Hands the same touches to the input before each frame, for at least one frame. The list is a
    // copy, so the change of phase stays inside the call, and the tiny margin keeps rounding of
    // the clock from adding a frame.
    const auto fingers = [&](std::vector<Touch> touches, double seconds) {
        const double until = t.Time() + seconds;
        do {
            input.SetTouches(touches);
            t.Frame();
            // A finger begins in one frame only; left as Began it would count as a new press in
            // each frame.
            for (Touch& touch : touches)
                if (touch.phase == TouchPhase::Began) touch.phase = TouchPhase::Stationary;
        } while (t.Time() + 1e-9 < until);
    };
    const Vector2 at = kScreenCentre;
    fingers({{0, at, TouchPhase::Began}}, 0.5);
    fingers({{0, at, TouchPhase::Stationary}, {1, at, TouchPhase::Began}}, 0.5);
    EXPECT_NEAR(slider->value, 1.0f, 0.05f) << "a second finger does not start the hold again";
    fingers({{0, at, TouchPhase::Stationary}, {1, at, TouchPhase::Ended}}, 1.0 / 60);
    EXPECT_TRUE(bar->ActiveSelf()) << "nor does its lift end it";
    // The first finger has about 1.02 seconds by now, so it passes two about halfway through and
    // stays down for another second, in which nothing more may be told.
    fingers({{0, at, TouchPhase::Stationary}, {2, at, TouchPhase::Began}, {3, at, TouchPhase::Began}}, 2.0);
    EXPECT_EQ(opener.told, 1) << "told once, at two seconds of the first finger";
}

TEST_F(PressAndHoldPopUpTest, SlidingOffTheHoldButtonLosesTheProgress) {
    Press(kScreenCentre);
    Keep(kScreenCentre, 1.5);
    // The finger stays down but off the button. Both parts together make 2.5 seconds, enough to
    // tell the opener if the progress were kept.
    Keep({20, 20}, 1.0);
    EXPECT_EQ(slider->value, 0);
    EXPECT_EQ(opener.told, 0);
}

TEST_F(PressAndHoldPopUpTest, HoweverThePopUpGoesTapsComeBack) {
    for (const bool sceneLeft : {false, true}) {
        SCOPED_TRACE(sceneLeft ? "its scene is left" : "its close control");
        // The first round closes the popup, so the second needs a new one, which also blocks the
        // taps again.
        if (!popup) Open();
        if (sceneLeft) {
            t->DestroyNonSurviving();
        } else {
            Tap({1230, 670});
        }
        // The checks come after a full frame, by which time the popup's component has to be gone
        // too.
        t.Frame();
        EXPECT_FALSE(GameManager::TapsBlocked());
        EXPECT_EQ(t->FindComponents<PressAndHoldPopUp>(true).size(), 0u);
    }
}

}  // namespace
}  // namespace plimble
