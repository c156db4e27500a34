// Timed routines and repeating timers: when waits resume, how routines start and stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Records the frame time of each step it reaches.
class Storyteller : public Component {
public:
    std::vector<double> marks;
    std::function<Routine(Storyteller&)> story;
    bool startInOnStart = true;

    Routine Waits(std::vector<float> waits) {
        marks.push_back(GetWorld().Time());
        for (float w : waits) {
            co_await Wait(w);
            marks.push_back(GetWorld().Time());
        }
    }
    Routine Forever(std::string tag) {
        for (;;) {
            marks.push_back(GetWorld().Time());
            co_await NextFrame();
        }
        (void)tag;
    }

protected:
    void OnStart() override {
        if (startInOnStart && story) StartRoutine("story", story(*this));
    }
};

TEST(Routine, WaitResumesOnFirstFrameAtOrAfterItsEnd) {
    TestWorld t;
    t.SetFps(10);  // frames at 0, 0.1, 0.2, ...
    auto& s = t->CreateObject("teller").AddComponent<Storyteller>();
    s.story = [](Storyteller& me) { return me.Waits({0.25f, 0.4f, 0.0f}); };
    t.RunUntil(1.5);
    // Started at 0; 0.25 s ends at 0.25 -> frame 0.3; 0.4 s from 0.3 -> 0.7 exactly (a float
    // wait of 0.4 resumes on the frame at 0.7, not one later); a wait of 0 takes one frame.
    ASSERT_EQ(s.marks.size(), 4u);
    EXPECT_NEAR(s.marks[0], 0.0, 1e-9);
    EXPECT_NEAR(s.marks[1], 0.3, 1e-9);
    EXPECT_NEAR(s.marks[2], 0.7, 1e-9);
    EXPECT_NEAR(s.marks[3], 0.8, 1e-9);
}

TEST(Routine, StartedBeforeTheFirstFrameRunsAtOnceToItsFirstWait) {
    TestWorld t;
    auto& s = t->CreateObject("teller").AddComponent<Storyteller>();
    s.story = [](Storyteller& me) { return me.Waits({1.0f}); };
    t.Frame();  // OnStart runs in the start phase of the first frame and starts the story
    ASSERT_EQ(s.marks.size(), 1u);
    EXPECT_EQ(s.marks[0], 0.0);
}

TEST(Routine, StopByNameStopsOnlyThatNameOnThatComponent) {
    TestWorld t;
    auto& a = t->CreateObject("a").AddComponent<Storyteller>();
    auto& b = t->CreateObject("b").AddComponent<Storyteller>();
    a.startInOnStart = b.startInOnStart = false;
    t.Frame();
    a.StartRoutine("spin", a.Forever("a1"));
    a.StartRoutine("spin", a.Forever("a2"));
    a.StartRoutine("other", a.Forever("a3"));
    b.StartRoutine("spin", b.Forever("b1"));
    t.Frame();
    a.marks.clear();
    b.marks.clear();
    a.StopRoutines("spin");
    t.Frame();
    EXPECT_EQ(a.marks.size(), 1u);  // only "other" went on
    EXPECT_EQ(b.marks.size(), 1u);  // b's "spin" is untouched
    a.StopAllRoutines();
    t.Frame();
    EXPECT_EQ(a.marks.size(), 1u);
}

TEST(Routine, EndsWithItsObjectsDeactivationOrDestruction) {
    TestWorld t;
    auto& parent = t->CreateObject("parent");
    auto& deactivated = t->CreateObject("child", &parent).AddComponent<Storyteller>();
    auto& destroyed = t->CreateObject("other").AddComponent<Storyteller>();
    deactivated.startInOnStart = destroyed.startInOnStart = false;
    t.Frame();
    deactivated.StartRoutine("spin", deactivated.Forever("x"));
    Ref<Storyteller> doomed(destroyed);
    destroyed.StartRoutine("spin", destroyed.Forever("y"));
    t.Frame();
    parent.SetActive(false);  // an ancestor's deactivation counts
    t->DestroyNow(destroyed.Object());
    deactivated.marks.clear();
    t.RunFrames(3);
    EXPECT_TRUE(deactivated.marks.empty());
    EXPECT_FALSE(doomed);
    parent.SetActive(true);  // reactivation does not bring the routine back
    t.RunFrames(2);
    EXPECT_TRUE(deactivated.marks.empty());
}

TEST(Routine, CannotStartOnAnInactiveObject) {
    TestWorld t;
    auto& o = t->CreateObject("o");
    auto& s = o.AddComponent<Storyteller>();
    s.startInOnStart = false;
    t.Frame();
    o.SetActive(false);
    s.StartRoutine("spin", s.Forever("z"));
    o.SetActive(true);
    t.RunFrames(2);
    EXPECT_TRUE(s.marks.empty());
}

// A routine that stops its own component's routines mid-step must not be destroyed while it
// runs (AddressSanitizer catches a use after free here).
class SelfStopper : public Component {
public:
    int after = 0;
    Routine Run() {
        co_await NextFrame();
        StopAllRoutines();
        ++after;  // still runs: the frame is destroyed once it suspends
        co_await NextFrame();
        ++after;  // never reached
    }
};

TEST(Routine, StoppingItselfIsSafe) {
    TestWorld t;
    auto& s = t->CreateObject("s").AddComponent<SelfStopper>();
    t.Frame();
    s.StartRoutine("run", s.Run());
    t.RunFrames(4);
    EXPECT_EQ(s.after, 1);
}

class Ticker : public Component {
public:
    std::vector<double> ticks;
};

TEST(RepeatingTimer, FiresAfterItsDelayThenEveryIntervalUntilCancelled) {
    TestWorld t;
    t.SetFps(100);
    auto& k = t->CreateObject("k").AddComponent<Ticker>();
    t.Frame();
    k.StartRepeating("tick", 0.01f, 0.5f, [&k] { k.ticks.push_back(k.GetWorld().Time()); });
    t.RunUntil(1.6);
    EXPECT_EQ(k.ticks, (std::vector<double>{0.01, 0.51, 1.01, 1.51}));
    k.CancelAllRepeating();
    t.RunUntil(3.0);
    EXPECT_EQ(k.ticks.size(), 4u);
}

}  // namespace
}  // namespace plimble
