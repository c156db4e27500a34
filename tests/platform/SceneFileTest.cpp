// Reading scene files: every field kind, references in any order, and errors that name the
// file, the object and the field.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/content/Assets.h"
#include "platform/content/OperationBinding.h"
#include "platform/content/SceneFile.h"
#include "platform/physics/Collider2D.h"
#include "platform/inspect/StateDump.h"
#include "platform/services/Services.h"
#include "testing/MemoryAssetReader.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

// Turns scene text into objects in a test world and checks the field values, references, bindings
// and error texts that come out. The Gadget component carries the fields, property, operations and
// live instance that the scenes set or call, and Mood and Layer are two of its field types. The
// fixture's helpers parse the text under the name "test.json" and build it, either against the
// world's own assets or against templates held in memory. Its error helpers turn a SceneError into
// a string that can be compared. Each test gets a new fixture and world, but the component
// registry and Gadget::live are shared by the whole process.
enum class Mood { calm, lively };
// The names listed here are the words a file may use for the enum, and their order is the order in
// the error "expected one of calm, lively". The specialization has to come before Gadget's
// Describe uses a Mood field, and it cannot sit inside the unnamed namespace below.
template <>
struct EnumNames<Mood> {
    static constexpr std::array<std::pair<const char*, Mood>, 2> values{{{"calm", Mood::calm}, {"lively", Mood::lively}}};
};

namespace {

using testing::TestWorld;

// One element of a list field. Describe gives the keys of each JSON record in the list. An error
// inside an element is reported against the list as a whole: a speed of 1e39 here is reported as
// Gadget.layers, without the index or the inner key.
struct Layer {
    Ref<SceneObject> layer;
    float speed = 0;
    static void Describe(RecordBuilder<Layer>& r) { r.Add("layer", &Layer::layer).Add("speed", &Layer::speed); }
};

class Gadget : public Component {
public:
    // The strings are the keys used in scene files and dumps, and the tests' error texts contain
    // them, so renaming one changes the format. "friend" is stored in buddy because the word is
    // reserved in C++. A Property is read only: "hits" shows up in a dump, but giving it in a file
    // is an error. Only what is listed as an Operation can be named by a binding, and Instance is
    // what lets a binding say "instance" instead of "target".
    static void Describe(ComponentType::Builder<Gadget>& type) {
        type.Field("count", &Gadget::count)
            .Field("speed", &Gadget::speed)
            .Field("title", &Gadget::title)
            .Field("isOn", &Gadget::isOn)
            .Field("target", &Gadget::target)
            .Field("offset", &Gadget::offset)
            .Field("tint", &Gadget::tint)
            .Field("mood", &Gadget::mood)
            .Field("friend", &Gadget::buddy)
            .Field("prefab", &Gadget::prefab)
            .Field("layers", &Gadget::layers)
            .Field("actions", &Gadget::actions)
            .Field("needed", &Gadget::needed, kRequired)
            .Property("hits", [](const Gadget& g) { return g.hits; })
            .Operation("Hit", &Gadget::Hit)
            .Operation("HitBy", &Gadget::HitBy)
            .Operation("Toggle", &Gadget::Toggle)
            .Instance(&Gadget::live);
    }
    // The object that bindings by "instance" reach. Nothing in Gadget assigns it, so a test sets
    // it by hand and must clear it again, because it outlasts the test's world.
    static Ref<Gadget> live;
    int count = 0;
    float speed = 1.5f;
    std::string title;
    bool isOn = false;
    Ref<SceneObject> target;
    Vector3 offset;
    // A file may give three numbers, and alpha is then 1: [1, 0, 0] reads as (1, 0, 0, 1).
    Color tint;
    Mood mood = Mood::calm;
    Ref<Gadget> buddy;
    std::shared_ptr<const Template> prefab;
    std::vector<Layer> layers;
    std::vector<OperationBinding> actions;
    // Registered as required, so an entry that creates a Gadget must give it. An entry that only
    // sets fields on a template's Gadget can leave it out, since the template has already given
    // it.
    int needed = 0;
    int hits = 0;
    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    // The argument is an object, so a file writes it as a path such as "B/C". It flips the
    // object's own flag, whatever the state of its ancestors.
    void Toggle(SceneObject* o) { o->SetActive(!o->ActiveSelf()); }
};

Ref<Gadget> Gadget::live;

class SceneFile : public ::testing::Test {
protected:
    // Runs before every test, but the registry is global, so the static local makes the
    // registration happen once per process. It has to come before the first scene is built, or
    // "Gadget" would be an unknown type.
    void SetUp() override {
        static bool registered = [] {
            testing::RegisterTestComponents();
            ComponentRegistry::Global().Add<Gadget>("Gadget");
            return true;
        }();
        (void)registered;
    }
    // Returns the root objects in file order, so children have to be reached through their
    // parents. Throws SceneError when the text or a reference is bad.
    std::vector<SceneObject*> Build(const std::string& text) {
        auto data = ParseSceneFile(text, "test.json");
        return BuildSceneObjects(t.world(), *t->GetServices().assets, *data, nullptr);
    }
    // The same as Build but through LoadSceneObjects; the dump test uses it.
    std::vector<SceneObject*> Load(const std::string& text) {
        auto data = ParseSceneFile(text, "test.json");
        return LoadSceneObjects(t.world(), *t->GetServices().assets, *data, nullptr);
    }
    // Only SceneError is caught, so an exception of another type fails the test by itself. A build
    // that unexpectedly succeeds gives "no error", which then shows up in the failed comparison.
    std::string ErrorOf(const std::string& text) {
        try {
            Build(text);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "no error";
    }
    // Builds with templates held in memory, by name, under the assets folder "mem".
    std::vector<SceneObject*> BuildWith(const std::map<std::string, std::string>& templates, const std::string& text) {
        auto reader = std::make_shared<MemoryAssetReader>();
        // The key must be the whole path that the assets will ask for: a template "tile" under the
        // folder "mem" is "mem/templates/tile.json". The same path appears in the template errors
        // below.
        for (const auto& [name, body] : templates) reader->files["mem/templates/" + name + ".json"] = body;
        // Held by the fixture so that the assets outlive this call. The next call replaces them,
        // so templates do not carry over between calls.
        memoryAssets_ = std::make_shared<Assets>("mem", reader);
        return BuildSceneObjects(t.world(), *memoryAssets_, *ParseSceneFile(text, "test.json"), nullptr);
    }
    // The counterpart of ErrorOf for scenes that use in-memory templates.
    std::string ErrorWith(const std::map<std::string, std::string>& templates, const std::string& text) {
        try {
            BuildWith(templates, text);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "no error";
    }
    TestWorld t;
    std::shared_ptr<Assets> memoryAssets_;
};

TEST_F(SceneFile, ReadsEveryFieldKindAndResolvesReferencesInAnyOrder) {
    // A's target, friend, layers and actions all name B or C, which come later, so references can
    // only be resolved once every object exists. A's second action also names A itself.
    auto built = Build(R"({ "objects": [
        // the gadget refers to objects that come later in the file
        { "name": "A", "position": [1, 2, 3], "rotation": 90, "scale": 2,
          "components": [ { "type": "Gadget", "count": 3, "speed": 2, "title": "hi", "isOn": true,
                            "target": "B/C", "offset": [1, 0, -1], "tint": [1, 0, 0], "mood": "lively",
                            "friend": "B", "prefab": "scene_prefab", "needed": 1,
                            "layers": [ { "layer": "B", "speed": 4 }, { "layer": "B/C", "speed": 2 } ],
                            "actions": [ { "target": "B", "component": "Gadget", "operation": "HitBy", "argument": 5 },
                                         { "target": "A", "component": "Gadget", "operation": "Toggle", "argument": "B/C" } ] } ] },
        { "name": "B", "components": [ { "type": "Gadget", "needed": 2, "enabled": false } ],
          "children": [ { "name": "C", "active": false } ] } ] })");
    // Only A and B are roots; C is a child of B and is not in the list.
    ASSERT_EQ(built.size(), 2u);
    SceneObject& a = *built[0];
    auto* g = a.GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->speed, 2.0f);
    EXPECT_EQ(g->title, "hi");
    EXPECT_TRUE(g->isOn);
    EXPECT_EQ(g->target->Path(), "B/C");
    EXPECT_EQ(g->offset, (Vector3{1, 0, -1}));
    EXPECT_EQ(g->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(g->mood, Mood::lively);
    // "friend" is a reference to a component, so the path "B" gives the Gadget on B rather than
    // the object.
    EXPECT_EQ(&g->buddy->Object(), built[1]);
    ASSERT_TRUE(g->prefab);
    EXPECT_EQ(g->prefab->name, "scene_prefab");
    ASSERT_EQ(g->layers.size(), 2u);
    EXPECT_EQ(g->layers[1].layer->Name(), "C");
    // A single number scales x and y only, and z stays 1.
    EXPECT_EQ(a.GetTransform().LocalScale(), (Vector3{2, 2, 1}));
    // The file gives degrees about z. The angle goes through a rotation and back, hence the
    // tolerance.
    EXPECT_NEAR(a.GetTransform().LocalRotation().EulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(built[1]->GetComponent<Gadget>()->Enabled());

    ASSERT_EQ(g->actions.size(), 2u);
    // Calls HitBy(5) on B's Gadget, whose hits go from 0 to 5. B's Gadget is disabled, and the
    // call still reaches it.
    EXPECT_TRUE(g->actions[0].Invoke());
    EXPECT_EQ(built[1]->GetComponent<Gadget>()->hits, 5);
    // C was built inactive, so one Toggle makes it active.
    g->actions[1].Invoke();
    EXPECT_TRUE(built[1]->FindChild("C")->ActiveSelf());
}

// A binding by instance reaches whichever instance is live when it is called, as the home
// screen's buttons must reach the app controller that survived, not the copy a reload brings.
TEST_F(SceneFile, ABindingByInstanceCallsTheInstanceLiveAtTheTime) {
    auto built = Build(R"({ "objects": [
        { "name": "Button", "components": [ { "type": "Gadget", "needed": 1,
                                              "actions": [ { "instance": "Gadget", "operation": "HitBy", "argument": 2 } ] } ] },
        { "name": "First", "components": [ { "type": "Gadget", "needed": 1 } ] },
        { "name": "Second", "components": [ { "type": "Gadget", "needed": 1 } ] } ] })");
    // The same binding object is invoked three times below; only Gadget::live changes between the
    // calls.
    const OperationBinding& press = built[0]->GetComponent<Gadget>()->actions[0];
    // With no live instance the call does nothing and reports false instead of failing.
    Gadget::live = nullptr;
    EXPECT_FALSE(press.Invoke());
    Gadget::live = built[1]->GetComponent<Gadget>();
    EXPECT_TRUE(press.Invoke());
    Gadget::live = built[2]->GetComponent<Gadget>();
    EXPECT_TRUE(press.Invoke());
    // One call of HitBy(2) landed on each instance. Had the binding kept the first one it found,
    // this would be 4 and the next would be 0.
    EXPECT_EQ(built[1]->GetComponent<Gadget>()->hits, 2);
    EXPECT_EQ(built[2]->GetComponent<Gadget>()->hits, 2);
    // The written form names the instance and the operation but leaves out the argument, although
    // the file gave 2.
    EXPECT_EQ(FieldCodec<OperationBinding>::Write(press), (Json{{"instance", "Gadget"}, {"operation", "HitBy"}}));
    // The static would otherwise carry over into the next test, whose world is a different one.
    Gadget::live = nullptr;
}

TEST_F(SceneFile, ErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Some cases turn on a boundary. 3.4028236e38 lies just past the largest float, about
    // 3.4028235e38. An offset of 3e38 still fits, so the error falls on the tint's 4e38.
    // 2147483648.0 is whole but one past int32, so it is out of range, while 15E-1 is 1.5 and so
    // not a whole number at all. An object is called "#0", by its index, when its unknown key is
    // found before its name is known. The syntax error at 2:16 points at the space after "tru",
    // where the literal can no longer be completed.
    const Case cases[] = {
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gizmo" } ] } ] })",
         "test.json: object \"A\": unknown component type \"Gizmo\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "colour": 3 } ] } ] })",
         "test.json: object \"A\": Gadget.colour: unknown field"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "count": "many" } ] } ] })",
         "test.json: object \"A\": Gadget.count: expected a whole number, got a string \"many\""},
        {R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Gadget", "needed": 1, "target": "A/Nope" } ] } ] } ] })",
         "test.json: object \"A/B\": Gadget.target: no object at path \"A/Nope\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget" } ] } ] })",
         "test.json: object \"A\": Gadget.needed: required, but not given"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "friend": "B" } ] }, { "name": "B" } ] })",
         "test.json: object \"A\": Gadget.friend: the object \"B\" has no Gadget"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "mood": "grumpy" } ] } ] })",
         "test.json: object \"A\": Gadget.mood: expected one of calm, lively, got \"grumpy\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "prefab": "missing_prefab" } ] } ] })",
         "test.json: object \"A\": Gadget.prefab: no template \"missing_prefab\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "actions": [ { "target": "A", "component": "Gadget", "operation": "Fly" } ] } ] } ] })",
         "test.json: object \"A\": Gadget.actions: Gadget has no bindable operation \"Fly\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "actions": [ { "instance": "SoundSource", "operation": "Play" } ] } ] } ] })",
         "test.json: object \"A\": Gadget.actions: SoundSource keeps no live instance to bind to; name an object with \"target\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "hits": 2 } ] } ] })",
         "test.json: object \"A\": Gadget.hits: this field is not set from a file"},
        {R"({ "objects": [ { "name": "A" }, { "name": "A" }, { "name": "B", "components": [ { "type": "Gadget", "needed": 1, "target": "A" } ] } ] })",
         "test.json: object \"B\": Gadget.target: the path \"A\" names more than one object"},
        {R"({ "objects": [ { "name": "A", "colour": 1 } ] })", "test.json: object \"#0\": unknown key \"colour\""},
        {R"({ "objects": [ { "name": "A", "position": [1] } ] })",
         "test.json: object \"A\": \"position\" must be [x, y] or [x, y, z]"},
        {"{ \"objects\": [ { \"name\": \"A\",\n  \"active\": tru } ] }", "test.json:2:16: syntax error while parsing value"},
        {R"({ "things": [] })", "test.json: unknown key \"things\" at the top level"},
        {R"({ "objects": [ { "name": "A", "position": [1E761, 0] } ] })", "test.json: number overflow parsing '1E761'"},
        {R"({ "objects": [ { "name": "A", "position": [0, 1e39] } ] })",
         "test.json: object \"A\": \"position\": the number 1e39 is out of range for a float"},
        {R"({ "objects": [ { "name": "A", "scale": -1e39 } ] })",
         "test.json: object \"A\": \"scale\": the number -1e39 is out of range for a float"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "speed": 1e39 } ] } ] })",
         "test.json: object \"A\": Gadget.speed: the number 1e39 is out of range for a float"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "offset": [0, 0, 3e38], "tint": [1, 1, 1, 4e38] } ] } ] })",
         "test.json: object \"A\": Gadget.tint: the number 4e38 is out of range for a float"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 2147483648 } ] } ] })",
         "test.json: object \"A\": Gadget.needed: the number 2147483648 is out of range for a whole number (int32)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "count": 18446744073709551615 } ] } ] })",
         "test.json: object \"A\": Gadget.count: the number 18446744073709551615 is out of range for a whole number (int32)"},
        // Numbers as the file wrote them, and whole numbers past int32 in any notation.
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1e10 } ] } ] })",
         "test.json: object \"A\": Gadget.needed: the number 1e10 is out of range for a whole number (int32)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 4294967296 } ] } ] })",
         "test.json: object \"A\": Gadget.needed: the number 4294967296 is out of range for a whole number (int32)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": -2147483649 } ] } ] })",
         "test.json: object \"A\": Gadget.needed: the number -2147483649 is out of range for a whole number (int32)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 2147483648.0 } ] } ] })",
         "test.json: object \"A\": Gadget.needed: the number 2147483648.0 is out of range for a whole number (int32)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 15E-1 } ] } ] })",
         "test.json: object \"A\": Gadget.needed: expected a whole number, got a number 15E-1"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "title": 1e3 } ] } ] })",
         "test.json: object \"A\": Gadget.title: expected a string, got a number 1e3"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "speed": 3.4028236e38 } ] } ] })",
         "test.json: object \"A\": Gadget.speed: the number 3.4028236e38 is out of range for a float"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "layers": [ { "speed": 1e39 } ] } ] } ] })",
         "test.json: object \"A\": Gadget.layers: the number 1e39 is out of range for a float"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.text);
        // rfind from position 0 is a test for a prefix, so the message may go on after the
        // expected text, as the JSON parser's own wording does after "syntax error while parsing
        // value".
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwanted: " << c.error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST_F(SceneFile, AFailedBuildLeavesNothingBehind) {
    // A and B have nothing wrong with them; only C's reference fails. The whole file must still
    // come to nothing, or a bad scene would leave half its objects in the world. The returned
    // message is not needed here.
    ErrorOf(R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ] },
                              { "name": "C", "components": [ { "type": "Gadget", "needed": 1, "target": "Nope" } ] } ] })");
    t.Frame();
    EXPECT_TRUE(t->Roots().empty());
}

TEST_F(SceneFile, TemplateInstancesInAFileAreReachableThroughTheirPath) {
    // The instance's name and position replace those of the template's root. Its children keep
    // their names, so the template's Button is found at "Panel/Button".
    auto built = Build(R"({ "objects": [
        { "template": "scene_prefab", "name": "Panel", "position": [0, 1, 0] },
        { "name": "User", "components": [ { "type": "Gadget", "needed": 1, "target": "Panel/Button" } ] } ] })");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0]->Name(), "Panel");
    EXPECT_EQ(built[0]->GetTransform().LocalPosition(), (Vector3{0, 1, 0}));
    auto* g = built[1]->GetComponent<Gadget>();
    ASSERT_TRUE(g->target);
    EXPECT_EQ(g->target->Path(), "Panel/Button");
    // The template's own reference resolves inside the instance.
    auto* inner = built[0]->GetComponent<Gadget>();
    ASSERT_TRUE(inner && inner->target);
    // Two routes lead to one object: the template's reference, resolved within the instance, and
    // the path from the file that uses it.
    EXPECT_EQ(inner->target.Get(), g->target.Get());
}

TEST_F(SceneFile, AnInstancesComponentEntrySetsFieldsOnTheTemplatesComponentOfThatType) {
    const std::map<std::string, std::string> templates = {
        {"tile", R"({ "objects": [ { "name": "Tile", "children": [
            { "name": "Icon", "components": [ { "type": "Gadget", "needed": 1, "title": "plain", "speed": 3 } ] } ] } ] })"}};
    // The first entry has no "add", so it looks for the template's Gadget and finds the only one,
    // on the child Icon. The second makes a new Gadget and must therefore give "needed". The
    // template has no BoxCollider2D to set, so the third entry adds one without saying "add".
    auto built = BuildWith(templates, R"({ "objects": [
        { "name": "Other" },
        { "template": "tile", "name": "Tile3",
          "components": [ { "type": "Gadget", "title": "cow", "enabled": false, "target": "Other" },
                          { "type": "Gadget", "add": true, "needed": 2 },
                          { "type": "BoxCollider2D" } ] } ] })");
    SceneObject& tile = *built[1];
    auto* icon = tile.FindChild("Icon")->GetComponent<Gadget>();
    ASSERT_NE(icon, nullptr);
    // Setting fields must not put a second Gadget beside the template's.
    EXPECT_EQ(tile.FindChild("Icon")->GetComponents<Gadget>().size(), 1u);
    EXPECT_EQ(icon->title, "cow");
    EXPECT_EQ(icon->speed, 3.0f);  // what the entry does not set stays the template's
    EXPECT_EQ(icon->needed, 1);
    EXPECT_FALSE(icon->Enabled());
    EXPECT_EQ(icon->target.Get(), built[0]);  // resolved in the instance's file
    // "add" and a type the template lacks add to the instance's root.
    auto added = tile.GetComponents<Gadget>();
    // Icon's Gadget is not counted, because the search covers only the tile's own root object. The
    // single result is the one that "add" made.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->needed, 2);
    EXPECT_NE(tile.GetComponent<BoxCollider2D>(), nullptr);
}

// "on" picks one object of the template where two carry the type, as a menu tile's frame and
// picture both draw a sprite; "" picks the root, as a puzzle shadow's glow over its silhouette.
TEST_F(SceneFile, AnInstancesEntryOnAnObjectOfTheTemplateSetsThatOne) {
    const std::map<std::string, std::string> templates = {
        {"framed", R"({ "objects": [ { "name": "Frame", "components": [ { "type": "Gadget", "needed": 1, "title": "frame" } ],
            "children": [ { "name": "Picture", "components": [ { "type": "Gadget", "needed": 1, "title": "blank" } ] } ] } ] })"}};
    // Both objects of the template carry a Gadget, so an entry without "on" would be ambiguous.
    // Each instance changes one of them, and the checks below also confirm that the other keeps
    // the template's title.
    auto built = BuildWith(templates, R"({ "objects": [
        { "template": "framed", "name": "Cow", "components": [ { "type": "Gadget", "on": "Picture", "title": "cow" } ] },
        { "template": "framed", "name": "Hen", "components": [ { "type": "Gadget", "on": "", "title": "gold" } ] } ] })");
    EXPECT_EQ(built[0]->GetComponent<Gadget>()->title, "frame");
    EXPECT_EQ(built[0]->FindChild("Picture")->GetComponent<Gadget>()->title, "cow");
    EXPECT_EQ(built[1]->GetComponent<Gadget>()->title, "gold");
    EXPECT_EQ(built[1]->FindChild("Picture")->GetComponent<Gadget>()->title, "blank");
}

TEST_F(SceneFile, TemplateErrorsAreOneLineAndNameTheirCause) {
    // Gives a chain of objects that is depth levels deep, counting the innermost one. A depth of 3
    // puts two objects named N around the innermost text.
    auto nested = [](int depth, const std::string& innermost) {
        std::string text;
        for (int i = 0; i < depth - 1; ++i) text += R"({ "name": "N", "children": [ )";
        text += innermost;
        for (int i = 0; i < depth - 1; ++i) text += " ] }";
        return text;
    };
    // "self" contains itself, "a" and "b" contain each other, with "b" using "a" as its root, and
    // "deep" is 600 levels of objects. None of this matters until a scene uses the template.
    const std::map<std::string, std::string> templates = {
        {"pair", R"({ "objects": [ { "name": "Pair", "components": [ { "type": "Gadget", "needed": 1 } ],
                     "children": [ { "name": "B", "components": [ { "type": "Gadget", "needed": 1 } ] } ] } ] })"},
        {"self", R"({ "objects": [ { "name": "S", "children": [ { "template": "self" } ] } ] })"},
        {"a", R"({ "objects": [ { "name": "A", "children": [ { "template": "b" } ] } ] })"},
        {"b", R"({ "objects": [ { "template": "a", "name": "B" } ] })"},
        {"deep", R"({ "objects": [ )" + nested(600, R"({ "name": "Leaf" })") + " ] }"},
    };
    struct Case {
        std::string text;
        std::string error;
    };
    // A cycle is reported in the file and at the entry that closes it: starting from "a", that is
    // the root of b.json. For depth, 1001 levels put the leaf below 1000 objects named N, so its
    // path is "N", 999 times "/N", then "/#0". The instance of "deep" has 401 objects around it
    // and brings 600 of its own, 1001 together. The 15000 case never gets as far as the object
    // limit: each level opens a brace and a bracket, so the parser stops at its own limit of 4096.
    const std::vector<Case> cases = {
        {R"({ "objects": [ { "template": "pair", "name": "P", "components": [ { "type": "Gadget", "count": 2 } ] } ] })",
         "test.json: object \"P\": Gadget: the template \"pair\" has more than one Gadget, on \"Pair\" and on "
         "\"Pair/B\", so it is unclear which one to set (say which with \"on\")"},
        {R"({ "objects": [ { "template": "self", "name": "X" } ] })",
         "mem/templates/self.json: object \"S/#0\": templates that contain each other: mem/templates/self.json -> "
         "mem/templates/self.json"},
        {R"({ "objects": [ { "template": "a" } ] })",
         "mem/templates/b.json: object \"#0\": templates that contain each other: mem/templates/a.json -> "
         "mem/templates/b.json -> mem/templates/a.json"},
        {R"({ "objects": [ )" + nested(1001, R"({ "name": "Leaf" })") + " ] }",
         "test.json: object \"" + [] { std::string p = "N"; for (int i = 0; i < 999; ++i) p += "/N"; return p; }() +
             "/#0\": objects are nested more than 1000 deep"},
        {R"({ "objects": [ )" + nested(402, R"({ "template": "deep" })") + " ] }",
         "mem/templates/deep.json: object \""},
        {R"({ "objects": [ )" + nested(15000, R"({ "name": "Leaf" })") + " ] }",
         "test.json:1:"},
        {R"({ "objects": [ { "template": "pair", "name": "P", "components": [ { "type": "Gadget", "on": "C", "count": 2 } ] } ] })",
         "test.json: object \"P\": Gadget.on: the template \"pair\" has no object \"C\""},
    };
    for (const Case& c : cases) {
        std::string error = ErrorWith(templates, c.text);
        // The paths in these messages run to thousands of characters, so a failure prints only the
        // first 300.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error.substr(0, 300) << "\nwanted: " << c.error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    // The table gives only the start of these two messages, so their cause is checked here. The
    // indexes 4 and 5 count from the top of the table, and a case inserted before them shifts
    // both.
    EXPECT_NE(ErrorWith(templates, cases[4].text).find(": objects are nested more than 1000 deep"), std::string::npos);
    EXPECT_NE(ErrorWith(templates, cases[5].text).find("nested more than 4096 deep"), std::string::npos);
    // At the limit itself, through a template too, the scene builds.
    EXPECT_EQ(ErrorWith(templates, R"({ "objects": [ )" + nested(1000, R"({ "name": "Leaf" })") + " ] }"), "no error");
    // 400 objects around the instance and the template's 600 make exactly 1000, one fewer than the
    // case that fails. An instance's root takes the place of its entry and adds no level of its
    // own.
    EXPECT_EQ(ErrorWith(templates, R"({ "objects": [ )" + nested(401, R"({ "template": "deep" })") + " ] }"), "no error");
}

TEST_F(SceneFile, DumpWritesFieldsByNamePathAndAssetName) {
    auto built = Load(R"({ "objects": [
        { "name": "A", "components": [ { "type": "Gadget", "needed": 1, "mood": "lively", "target": "A/B",
                                         "prefab": "scene_prefab", "speed": 0.1 } ],
          "children": [ { "name": "B" } ] } ] })");
    Json dump = DumpState(t.world());
    // Indexed by position: A is the first object and the Gadget its only component.
    const Json& fields = dump["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["mood"], "lively");
    EXPECT_EQ(fields["target"], "A/B");
    EXPECT_EQ(fields["prefab"], "scene_prefab");
    // The field is a float, and 0.1f widened to double would print as 0.10000000149011612. The
    // dump has to write the short form that reads back as the same float.
    EXPECT_EQ(fields["speed"].dump(), "0.1");
    // A property is dumped along with the fields, although a file cannot set it.
    EXPECT_EQ(fields["hits"], 0);
    // The dump lists objects in one flat array, parent before child, and the path tells where B
    // belongs.
    EXPECT_EQ(dump["objects"][1]["path"], "A/B");
}

}  // namespace
}  // namespace plimble
