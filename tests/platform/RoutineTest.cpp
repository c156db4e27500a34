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
    // The same with a Mark after each wait, stating stated[i].
    Routine Marked(std::vector<float> waits, std::vector<double> stated) {
        marks.push_back(GetWorld().Time());
        for (size_t i = 0; i < waits.size(); ++i) {
            co_await Wait(waits[i]);
            co_await Mark(stated[i]);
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

// A story with its Marks runs frame for frame as it does without them, whatever the frame
// step: the waits late by a frame at 10 frames a second, or the float error of a thousand
// tenths, do not fail a Mark that states the planned sum.
TEST(Routine, MarkTakesNoTimeAndHoldsForThePlannedSumAtAnyFrameStep) {
    struct Case {
        int fps;
        std::vector<float> waits;
        std::vector<double> stated;
    };
    const std::vector<float> tenths(1000, 0.1f);
    std::vector<double> tenthsStated;
    for (int i = 1; i <= 1000; ++i) tenthsStated.push_back(i / 10.0);
    for (const Case& c : {Case{10, {0.25f, 0.4f, 0.0f}, {0.25, 0.65, 0.65}}, Case{60, {16, 0.8f, 12}, {16, 16.8, 28.8}},
                          Case{7, {3, 19, 1.2f}, {3, 22, 23.2}}, Case{60, tenths, tenthsStated}}) {
        TestWorld t;
        t.SetFps(c.fps);
        auto& plain = t->CreateObject("plain").AddComponent<Storyteller>();
        auto& marked = t->CreateObject("marked").AddComponent<Storyteller>();
        plain.story = [&c](Storyteller& me) { return me.Waits(c.waits); };
        marked.story = [&c](Storyteller& me) { return me.Marked(c.waits, c.stated); };
        t.RunUntil(c.stated.back() + 1);
        EXPECT_EQ(marked.marks.size(), c.waits.size() + 1) << c.fps;
        EXPECT_EQ(marked.marks, plain.marks) << c.fps;
        EXPECT_EQ(t->FirstError(), "") << c.fps;
    }
}

// A Mark the waits do not add up to is an error naming the routine, and the story goes on
// exactly as planned.
TEST(Routine, AWrongMarkIsReportedAndTheStoryGoesOn) {
    TestWorld t;
    auto& s = t->CreateObject("teller").AddComponent<Storyteller>();
    s.story = [](Storyteller& me) { return me.Marked({1, 2, 0.5f}, {1, 2.5, 3.5}); };
    t.RunUntil(5);
    EXPECT_EQ(t->FirstError(), "routine \"story\" on \"teller\" is marked at 2.5 s, but its waits add up to 3 s");
    EXPECT_EQ(s.marks, (std::vector<double>{0, 1, 3, 3.5}));
    int errors = 0;
    for (const std::string& line : t->GetLog().Lines()) errors += line.find("[engine] error: ") != std::string::npos;
    EXPECT_EQ(errors, 1) << "the Mark after it holds";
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
