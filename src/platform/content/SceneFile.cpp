/*
 * Turns the JSON text of a scene or template into SceneObjects. ParseSceneFile() checks the outer
 * shape, and BuildSceneObjects() runs a SceneBuilder over each entry: create the object, register
 * its path, set placement and components, then recurse into the children. A template entry is
 * built by a nested builder with a LoadContext of its own, whose objects are then registered with
 * the outer file under the instance's path. References are resolved after the last entry, and
 * activation is a separate step after that. An exception on the way removes the objects made so
 * far.
 */
#include "platform/content/SceneFile.h"

#include <algorithm>
#include <set>
#include <typeindex>
#include <utility>

#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/FieldRegistration.h"
#include "platform/core/Text.h"

namespace plimble {

namespace {

const std::set<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                           "components", "children", "template"};

// The name a template gives its root ("" when it gives none; checked where the root is built).
std::string RootName(const Template& tmpl) {
    const Json& root = tmpl.data->objects[0];
    auto name = root.find("name");
    return name != root.end() && name->is_string() ? name->get<std::string>() : std::string();
}

// The object and its descendants with their paths below `rootPath`, parents first.
std::vector<std::pair<SceneObject*, std::string>> Subtree(SceneObject& root, const std::string& rootPath) {
    std::vector<std::pair<SceneObject*, std::string>> all{{&root, rootPath}};
    // Walks breadth-first by index, because the vector grows during the loop and iterators would
    // not survive that. For a Bus holding Mary and Tom, with Hat under Mary, the order is Bus,
    // Bus/Mary, Bus/Tom, Bus/Mary/Hat.
    for (size_t i = 0; i < all.size(); ++i) {
        SceneObject& o = *all[i].first;
        for (size_t k = 0; k < o.ChildCount(); ++k)
            all.emplace_back(o.Child(k), all[i].second + "/" + o.Child(k)->Name());
    }
    return all;
}

}  // namespace

// Named, not hidden in this file, because the World lets only its loaders build objects.
class SceneBuilder {
public:
    // Every object made directly under `top` is recorded in `created`, so that a failure
    // can take all of them away again.
    // `files` are the files being built, outermost first: this one last, then the templates
    // whose instances led here.
    SceneBuilder(World& world, Assets& assets, LoadContext& ctx, SceneObject* top, std::vector<Ref<SceneObject>>& created,
                 std::vector<std::string> files)
        : world_(world), assets_(assets), ctx_(ctx), top_(top), created_(created), files_(std::move(files)) {}

    // `depth` is the object's nesting, 1 at the top of the outermost file.
    SceneObject& Build(const Json& entry, SceneObject* parent, const std::string& parentPath, size_t index, int depth) {
        // Until the object's name is read, errors name it by its place in the list.
        std::string label = parentPath;
        // The third entry under "Bus" is labelled "Bus/#2", and the first at the top level "#0".
        if (!label.empty()) label += '/';
        label += '#';
        label += std::to_string(index);
        ctx_.SetObject(label);
        if (!entry.is_object()) ctx_.Fail("an object must be a JSON object, got " + JsonKind(entry));
        // Tested before anything is created for this entry, so the recursion goes no deeper than
        // the limit.
        if (depth > kMaxObjectNesting)
            ctx_.Fail("objects are nested more than " + std::to_string(kMaxObjectNesting) +
                      " deep (counting through template instances)");
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!kObjectKeys.count(it.key())) ctx_.Fail("unknown key \"" + it.key() + "\"");

        SceneObject* object = nullptr;
        const Template* instanceOf = nullptr;
        std::string name;
        if (entry.contains("template")) {
            const Json& t = entry["template"];
            if (!t.is_string()) ctx_.Fail("\"template\" must be the name of a template");
            std::shared_ptr<const Template> tmpl;
            // Both kinds of failure are raised again through ctx_, so the message starts with the
            // object that asked for the template and ends with the cause.
            try {
                tmpl = assets_.Get<Template>(t.get<std::string>());
            } catch (const AssetError& e) {
                ctx_.Fail("no template " + Quoted(t.get<std::string>()) + " (" + e.what() + ")");
            } catch (const SceneError& e) {
                ctx_.Fail(std::string("template \"") + t.get<std::string>() + "\" is broken: " + e.what());
            }
            name = entry.contains("name") ? ReadString(entry["name"], "name") : RootName(*tmpl);
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            // The root comes back with the template's own tag, placement and components; the code
            // below then overrides just what this entry gives.
            object = &BuildTemplate(*tmpl, parent, path, depth);
            instanceOf = tmpl.get();
        } else {
            if (!entry.contains("name")) ctx_.Fail("an object needs a \"name\"");
            name = ReadString(entry["name"], "name");
            object = &world_.BuildObject(name, parent);
            // Only objects directly under top_ are recorded, since deeper ones go with them. A
            // template's root at that level is recorded too, by the nested builder, which shares
            // top_ and created_.
            if (parent == top_) created_.emplace_back(object);
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx_.SetObject(path);
        object->SetName(name);
        // Covers an instance's root too: BuildTemplate() leaves the root out, since a second
        // AddObject() at the same path would make it ambiguous.
        Register(path, *object);

        if (entry.contains("tag")) object->SetTag(ReadString(entry["tag"], "tag"));
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) ctx_.Fail("\"active\" must be true or false");
            object->SetActive(entry["active"].get<bool>());
        }
        Transform& tr = object->GetTransform();
        if (entry.contains("position")) tr.SetLocalPosition(ReadVector3(entry["position"], "position"));
        if (entry.contains("rotation")) tr.SetLocalRotation(ReadRotation(entry["rotation"]));
        if (entry.contains("scale")) tr.SetLocalScale(ReadScale(entry["scale"]));

        if (entry.contains("components")) {
            const Json& list = entry["components"];
            if (!list.is_array()) ctx_.Fail("\"components\" must be a list");
            for (const Json& c : list) {
                if (instanceOf)
                    BuildInstanceComponent(*object, *instanceOf, c);
                else
                    BuildComponent(*object, c);
            }
        }
        if (entry.contains("children")) {
            const Json& list = entry["children"];
            if (!list.is_array()) ctx_.Fail("\"children\" must be a list");
            // Children come after the components, and their paths start from this entry's name,
            // not the template's. A child added to an instance at a path the template already uses
            // makes that path ambiguous.
            for (size_t i = 0; i < list.size(); ++i) Build(list[i], object, path, i, depth + 1);
        }
        return *object;
    }

    static SceneObject& BuildEmpty(World& world, const std::string& name, SceneObject* parent) {
        return world.BuildObject(name, parent);
    }
    static void Activate(World& world, SceneObject& root) { world.Activate(root); }

private:
    void Register(const std::string& path, SceneObject& object) { ctx_.AddObject(path, object); }

    SceneObject& BuildTemplate(const Template& tmpl, SceneObject* parent, const std::string& instancePath, int depth) {
        const std::string& file = tmpl.data->file;
        // files_ holds the files open on the way here. With scene, A and B in it, an instance of A
        // inside B fails with the chain "A -> B -> A"; the scene is left out because the chain
        // starts at the first match.
        if (auto first = std::find(files_.begin(), files_.end(), file); first != files_.end()) {
            std::string chain;
            for (auto it = first; it != files_.end(); ++it) chain += *it + " -> ";
            ctx_.Fail("templates that contain each other: " + chain + file);
        }
        // The template resolves its own references in its own file's terms...
        LoadContext inner(file, assets_);
        // A copy, so the added file counts only for what lies below this instance; the same
        // template can be used again beside it.
        std::vector<std::string> files = files_;
        files.push_back(file);
        SceneBuilder b(world_, assets_, inner, top_, created_, std::move(files));
        // The empty parent path makes the template's paths start at its own root, as its
        // references expect. The depth is passed on unchanged, because the template's root takes
        // the place of the entry and adds no level.
        SceneObject& root = b.Build(tmpl.data->objects[0], parent, "", 0, depth);
        // Has to run while inner and its path map still exist; it sees the template's own objects,
        // not those of the outer file.
        inner.ResolveDeferred();
        // ...and the instance's objects are reachable from the outer file through the
        // instance's own path.
        for (auto& [object, path] : Subtree(root, instancePath))
            if (object != &root) Register(path, *object);
        return root;
    }

    // Checks an entry's "type" and sets the location to it.
    const ComponentType& ComponentTypeOf(const Json& entry) {
        ctx_.SetComponent("");
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            ctx_.Fail("a component must be an object with a \"type\"");
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) ctx_.Fail("unknown component type \"" + typeName + "\"");
        if (!type->make) ctx_.Fail("component type \"" + typeName + "\" cannot be made from a file");
        ctx_.SetComponent(typeName);
        return *type;
    }

    void BuildComponent(SceneObject& object, const Json& entry) {
        const ComponentType& type = ComponentTypeOf(entry);
        Component& c = object.AddComponent(type.make());
        SetFields(c, type, entry, /*isNew=*/true);
    }

    // An instance's entry sets fields on the template's one component of its type, or adds
    // the component when the template has none (or when the entry says "add": true).
    void BuildInstanceComponent(SceneObject& root, const Template& tmpl, const Json& entry) {
        const ComponentType& type = ComponentTypeOf(entry);
        // "on" narrows the entry to one object of the template, named by its path below the root.
        SceneObject* scope = &root;
        std::vector<std::pair<SceneObject*, std::string>> searched;
        // With "on", the search covers that one object and not its descendants; without it, the
        // root and everything below. A component that has to be added goes to the object in scope.
        if (const auto on = entry.find("on"); on != entry.end()) {
            ctx_.SetField("on");
            if (!on->is_string()) ctx_.Fail(ExpectedMessage("the path of an object of the template", *on));
            scope = root.FindChild(on->get<std::string>());
            if (!scope) ctx_.Fail("the template \"" + tmpl.name + "\" has no object " + Quoted(on->get<std::string>()));
            searched.emplace_back(scope, RootName(tmpl) + "/" + on->get<std::string>());
        } else {
            searched = Subtree(root, RootName(tmpl));
        }
        // An "add" of true skips the search, so a second component of the type is possible; false
        // behaves as if the key were absent.
        if (const auto add = entry.find("add"); add != entry.end()) {
            ctx_.SetField("add");
            if (!add->is_boolean()) ctx_.Fail("expected true or false");
            if (add->get<bool>()) {
                SetFields(scope->AddComponent(type.make()), type, entry, /*isNew=*/true);
                return;
            }
        }
        std::vector<std::pair<Component*, std::string>> found;
        for (auto& [object, path] : searched)
            for (const auto& c : object->Components()) {
                // Compares the exact dynamic type, so a component of a derived class does not
                // count as a match.
                const Component& component = *c;
                if (std::type_index(typeid(component)) == type.type) found.emplace_back(c.get(), path);
            }
        if (found.empty()) {
            SetFields(scope->AddComponent(type.make()), type, entry, /*isNew=*/true);
        } else if (found.size() == 1) {
            // Not new, so required fields may be left out here: they were demanded when the
            // component was first built from its own entry.
            SetFields(*found[0].first, type, entry, /*isNew=*/false);
        } else {
            ctx_.Fail("the template \"" + tmpl.name + "\" has more than one " + type.name + ", on \"" + found[0].second +
                      "\" and on \"" + found[1].second + "\", so it is unclear which one to set (say which with \"on\")");
        }
    }

    void SetFields(Component& c, const ComponentType& type, const Json& entry, bool isNew) {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "add" || key == "on") continue;
            if (key == "enabled") {
                ctx_.SetField("enabled");
                if (!it.value().is_boolean()) ctx_.Fail("expected true or false");
                // The object is not live during the build, so this stores the flag and starts no
                // lifecycle call.
                c.SetEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* f = type.FindField(key);
            ctx_.SetField(key);
            if (!f) ctx_.Fail("unknown field");
            if (!f->read) ctx_.Fail("this field is not set from a file");
            f->read(c, it.value(), ctx_);
        }
        // Only a new component must give every required field. The check runs after the loop, so
        // an error in a field that is given is reported first.
        if (isNew)
            for (const FieldInfo& f : type.fields)
                if ((f.flags & kRequired) && !entry.contains(f.name)) {
                    ctx_.SetField(f.name);
                    ctx_.Fail("required, but not given");
                }
        // Done with the component: later errors about the object, such as a bad "children" list,
        // must not name it.
        ctx_.SetComponent("");
    }

    std::string ReadString(const Json& j, const char* key) {
        if (!j.is_string()) ctx_.Fail(std::string("\"") + key + "\" must be a string");
        return j.get<std::string>();
    }

    float ReadNumber(const Json& j, const char* key) {
        if (!j.is_number()) ctx_.Fail(std::string("\"") + key + "\" must hold numbers");
        std::string problem;
        std::optional<float> v = FloatFromJson(j, problem);
        if (!v) ctx_.Fail(std::string("\"") + key + "\": " + problem);
        return *v;
    }

    Vector3 ReadVector3(const Json& j, const char* key) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3))
            ctx_.Fail(std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
        return {ReadNumber(j[0], key), ReadNumber(j[1], key), j.size() == 3 ? ReadNumber(j[2], key) : 0.0f};
    }

    Quaternion ReadRotation(const Json& j) {
        // A single number turns about z: 90 gives Euler(0, 0, 90), while [0, 90] goes through
        // ReadVector3() and gives Euler(0, 90, 0).
        if (j.is_number()) return Quaternion::Euler(0, 0, ReadNumber(j, "rotation"));
        Vector3 e = ReadVector3(j, "rotation");
        return Quaternion::Euler(e.x, e.y, e.z);
    }

    Vector3 ReadScale(const Json& j) {
        if (j.is_number()) {
            float s = ReadNumber(j, "scale");
            return {s, s, 1};
        }
        Vector3 s = ReadVector3(j, "scale");
        // ReadVector3() fills a missing z with 0, which would flatten the object, so [2, 3]
        // becomes (2, 3, 1); an explicit [2, 3, 0] keeps its 0.
        if (j.size() == 2) s.z = 1;
        return s;
    }

    World& world_;
    Assets& assets_;
    LoadContext& ctx_;
    SceneObject* top_;
    std::vector<Ref<SceneObject>>& created_;
    std::vector<std::string> files_;
};

std::shared_ptr<const SceneFileData> ParseSceneFile(const std::string& text, const std::string& file) {
    Json doc;
    try {
        doc = ParseJsonText(text, file);
    } catch (const JsonSyntaxError& e) {
        throw SceneError(e.what());
    }
    if (!doc.is_object()) throw SceneError(file + ": a scene file is a JSON object with an \"objects\" list");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") throw SceneError(file + ": unknown key \"" + it.key() + "\" at the top level");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        throw SceneError(file + ": a scene file needs an \"objects\" list");
    auto data = std::make_shared<SceneFileData>();
    data->file = file;
    data->objects = std::move(doc["objects"]);
    return data;
}

std::vector<SceneObject*> BuildSceneObjects(World& world, Assets& assets, const SceneFileData& data, SceneObject* parent) {
    LoadContext ctx(data.file, assets);
    std::vector<Ref<SceneObject>> created;
    SceneBuilder builder(world, assets, ctx, parent, created, {data.file});
    std::vector<SceneObject*> built;
    try {
        for (size_t i = 0; i < data.objects.size(); ++i) built.push_back(&builder.Build(data.objects[i], parent, "", i, 1));
        // Runs after the loop, when all paths are registered, so a reference may name an object
        // that stands later in the list.
        ctx.ResolveDeferred();
    } catch (...) {
        // Done for any exception, not just SceneError, which is then passed on unchanged. The Ref
        // test skips an object that is already gone.
        for (auto& r : created)
            if (r) world.DestroyNow(*r);
        throw;
    }
    return built;
}

void CheckSceneObjects(const std::vector<SceneObject*>& roots, const std::string& file) {
    for (SceneObject* root : roots)
        for (auto& [object, path] : Subtree(*root, root->Name()))
            for (const auto& c : object->Components()) {
                const ComponentType* type = ComponentRegistry::Global().Of(*c);
                if (!type || !type->check) continue;
                if (std::string problem = type->check(*c); !problem.empty())
                    throw SceneError(file + ": object \"" + path + "\": " + type->name + ": " + problem);
            }
}

std::vector<SceneObject*> LoadSceneObjects(World& world, Assets& assets, const SceneFileData& data, SceneObject* parent) {
    std::vector<SceneObject*> roots = BuildSceneObjects(world, assets, data, parent);
    // Activation starts once the whole list is built and resolved, so lifecycle code does not see
    // a half-built file.
    for (SceneObject* root : roots) SceneBuilder::Activate(world, *root);
    return roots;
}

SceneObject& BuildInstance(World& world, Assets& assets, const Template& tmpl, SceneObject* parent) {
    try {
        // front() is valid because a template holds exactly one top-level object. Only SceneError
        // is caught; any other exception reaches the caller.
        return *BuildSceneObjects(world, assets, *tmpl.data, parent).front();
    } catch (const SceneError& e) {
        // Templates are checked by --check-assets; should one still fail here, the game goes
        // on with an empty object in its place and the run reports the error.
        world.ReportError(e.what());
        // BuildSceneObjects() has already removed its partial objects. The empty object carries
        // the template's own name, not one given inside its file.
        return SceneBuilder::BuildEmpty(world, tmpl.name, parent);
    }
}

std::shared_ptr<const Template> Template::Load(Assets& assets, const std::string& name) {
    std::string relative = "templates/" + name + ".json";
    std::string text = assets.ReadText(relative);
    // The path becomes data->file, which both the error messages and the test for templates
    // containing each other use, so it has to be the same on each load.
    auto data = ParseSceneFile(text, assets.PathOf(relative));
    // RootName() and BuildTemplate() index objects[0] without a test of their own and rely on this
    // one.
    if (data->objects.size() != 1 || !data->objects[0].is_object())
        throw SceneError(data->file + ": a template holds exactly one top-level object");
    auto t = std::make_shared<Template>();
    t->name = name;
    t->data = std::move(data);
    return t;
}

}  // namespace plimble
