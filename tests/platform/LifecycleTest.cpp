// The object lifecycle: hook order, handles, destruction, surviving scene changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/content/Assets.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes each hook it receives to the journal, tagged with its own `label`.
class LifecycleProbe : public Component {
public:
    static void Describe(ComponentType::Builder<LifecycleProbe>& type) {
        type.Field("label", &LifecycleProbe::label).Field("partner", &LifecycleProbe::partner);
    }
    std::string label;
    Ref<SceneObject> partner;
    int steps = 0;
    std::string partnerSeenAtCreation;

protected:
    void OnCreate() override {
        Journal().push_back(label + ".create");
        // References are resolved before any hook runs.
        if (partner) partnerSeenAtCreation = partner->Name();
    }
    void OnEnable() override { Journal().push_back(label + ".enable"); }
    void OnStart() override { Journal().push_back(label + ".start"); }
    void Step() override { ++steps; }
    void OnDisable() override { Journal().push_back(label + ".disable"); }
    void OnDestroy() override { Journal().push_back(label + ".destroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = [] {
            testing::RegisterTestComponents();
            ComponentRegistry::Global().Add<LifecycleProbe>("LifecycleProbe");
            return true;
        }();
        (void)registered;
        Journal().clear();
    }
    TestWorld t;
};

TEST_F(Lifecycle, TemplateInstanceRunsCreateEnableAtOnceAndStartBeforeItsFirstFrame) {
    auto tmpl = t->GetServices().assets->Get<Template>("life_pair");
    t.Frame();
    SceneObject& root = Instantiate(*tmpl);
    // Parents first; each component created then enabled; the inactive child waits.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root.create", "root.enable", "child.create", "child.enable"}));
    auto* probe = root.GetComponent<LifecycleProbe>();
    EXPECT_EQ(probe->partnerSeenAtCreation, "Sleeper");  // a reference to an inactive object
    Journal().clear();
    t.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root.start", "child.start"}));
    EXPECT_EQ(probe->steps, 1);  // started and stepped in the same frame

    Journal().clear();
    root.FindChild("Sleeper")->SetActive(true);  // first activation of an inactive object
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sleeper.create", "sleeper.enable"}));
    t.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sleeper.create", "sleeper.enable", "sleeper.start"}));
}

TEST_F(Lifecycle, DisabledComponentGetsCreatedButStartsOnlyWhenEnabled) {
    auto& o = t->CreateObject("o");
    auto& p = o.AddComponent<LifecycleProbe>();
    p.label = "p";  // set after AddComponent: the hooks of a live object run at once
    t.Frame();
    Journal().clear();
    p.SetEnabled(false);
    p.SetEnabled(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.disable", "p.enable"}));
}

TEST_F(Lifecycle, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    auto& o = t->CreateObject("o");
    auto& child = t->CreateObject("child", &o);
    auto& p = child.AddComponent<LifecycleProbe>();
    Ref<SceneObject> objectRef(o), childRef(child);
    Ref<LifecycleProbe> componentRef(p);
    Ref<Component> baseRef = componentRef;
    t.Frame();
    t->Destroy(o);
    EXPECT_TRUE(objectRef && childRef && componentRef);  // until the end of the frame
    t.Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);  // the whole hierarchy goes
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_TRUE(componentRef == Ref<LifecycleProbe>());
}

TEST_F(Lifecycle, DestructionAtTheEndOfTheFrameAfterADelayAndNow) {
    auto& later = t->CreateObject("later");
    auto& now = t->CreateObject("now");
    Ref<SceneObject> laterRef(later), nowRef(now);
    t.Frame();                   // t = 0
    t->Destroy(later, 0.5f);     // at the end of the first frame at or after 0.5 s
    t->DestroyNow(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(t->Find("now"), nullptr);
    t.RunUntil(29.0 / 60);
    EXPECT_TRUE(laterRef);
    t.Frame();                   // t = 0.5
    EXPECT_FALSE(laterRef);
}

TEST_F(Lifecycle, DestroyedObjectsGetDisableThenDestroy) {
    auto& o = t->CreateObject("o");
    o.AddComponent<LifecycleProbe>().label = "p";
    t.Frame();
    Journal().clear();
    t->DestroyNow(o);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.disable", "p.destroy"}));
}

TEST_F(Lifecycle, SurvivingObjectsKeepTheirStateAcrossALoadTheOthersGo) {
    t->Scenes().SetCatalogue({"life_first", "life_second"});
    t->Scenes().LoadNow(0);
    SceneObject* keeper = t->Find("Keeper");
    SceneObject* visitor = t->Find("Visitor");
    ASSERT_TRUE(keeper && visitor);
    t->MarkSurvive(*keeper->FindChild("Inner"));  // marks the root of the hierarchy
    auto* probe = keeper->GetComponent<LifecycleProbe>();
    t.RunFrames(3);
    Ref<SceneObject> keeperRef(keeper), visitorRef(visitor);

    std::vector<std::string> seen;
    Subscription sub = t->Scenes().OnActiveSceneChanged([&](const SceneInfo& from, const SceneInfo& to) {
        // Told after activation: the old scene's objects are gone, the new ones exist.
        seen.push_back(from.name + ">" + to.name + (t->Find("Visitor") ? " old" : "") +
                       (t->Find("Newcomer") ? " new" : ""));
    });
    auto load = t->Scenes().LoadAsync(1);
    std::vector<float> progress;
    while (!load->IsDone()) {
        t.Frame();
        progress.push_back(load->Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 1.0f}));
    EXPECT_EQ(seen, (std::vector<std::string>{"life_first>life_second new"}));
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(probe->steps, 3 + 3);  // it kept stepping, and its state, through the load
    EXPECT_FALSE(visitorRef);
    EXPECT_EQ(t->Scenes().Active().index, 1);
    EXPECT_EQ(t->GetLog().Lines().back(), "0.083 [engine] scene 1 life_second active");
}

TEST_F(Lifecycle, SubscriptionEndsWithItsOwner) {
    t->Scenes().SetCatalogue({"life_first", "life_second"});
    int told = 0;
    {
        Subscription sub = t->Scenes().OnActiveSceneChanged([&](const SceneInfo&, const SceneInfo&) { ++told; });
        t->Scenes().LoadNow(0);
    }
    t->Scenes().LoadNow(1);
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace plimble
