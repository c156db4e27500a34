#include "platform/content/SceneFile.h"

#include <set>

#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentType.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

const std::set<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                           "components", "children", "template"};

}  // namespace

// Named, not hidden in this file, because the World lets only its loaders build objects.
class SceneBuilder {
public:
    // Every object made directly under `top` is recorded in `created`, so that a failure
    // can take all of them away again.
    SceneBuilder(World& world, Assets& assets, LoadContext& ctx, SceneObject* top, std::vector<Ref<SceneObject>>& created)
        : world_(world), assets_(assets), ctx_(ctx), top_(top), created_(created) {}

    SceneObject& Build(const Json& entry, SceneObject* parent, const std::string& parentPath, size_t index) {
        // Until the object's name is read, errors name it by its place in the list.
        std::string label = parentPath;
        if (!label.empty()) label += '/';
        label += '#';
        label += std::to_string(index);
        ctx_.SetObject(label);
        if (!entry.is_object()) ctx_.Fail("an object must be a JSON object, got " + JsonKind(entry));
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!kObjectKeys.count(it.key())) ctx_.Fail("unknown key \"" + it.key() + "\"");

        SceneObject* object = nullptr;
        std::string name;
        if (entry.contains("template")) {
            const Json& t = entry["template"];
            if (!t.is_string()) ctx_.Fail("\"template\" must be the name of a template");
            std::shared_ptr<const Template> tmpl;
            try {
                tmpl = assets_.Get<Template>(t.get<std::string>());
            } catch (const AssetError& e) {
                ctx_.Fail(std::string("no template \"") + t.get<std::string>() + "\" (" + e.what() + ")");
            } catch (const SceneError& e) {
                ctx_.Fail(std::string("template \"") + t.get<std::string>() + "\" is broken: " + e.what());
            }
            name = entry.contains("name") ? ReadString(entry["name"], "name") : tmpl->data->objects[0].value("name", "");
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            object = &BuildTemplate(*tmpl, parent, path);
        } else {
            if (!entry.contains("name")) ctx_.Fail("an object needs a \"name\"");
            name = ReadString(entry["name"], "name");
            object = &world_.BuildObject(name, parent);
            if (parent == top_) created_.emplace_back(object);
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx_.SetObject(path);
        object->SetName(name);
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
            for (const Json& c : list) BuildComponent(*object, c);
        }
        if (entry.contains("children")) {
            const Json& list = entry["children"];
            if (!list.is_array()) ctx_.Fail("\"children\" must be a list");
            for (size_t i = 0; i < list.size(); ++i) Build(list[i], object, path, i);
        }
        return *object;
    }

    static SceneObject& BuildEmpty(World& world, const std::string& name, SceneObject* parent) {
        return world.BuildObject(name, parent);
    }
    static void Activate(World& world, SceneObject& root) { world.Activate(root); }

private:
    void Register(const std::string& path, SceneObject& object) { ctx_.AddObject(path, object); }

    SceneObject& BuildTemplate(const Template& tmpl, SceneObject* parent, const std::string& instancePath) {
        // The template resolves its own references in its own file's terms...
        LoadContext inner(tmpl.data->file, assets_);
        SceneBuilder b(world_, assets_, inner, top_, created_);
        SceneObject& root = b.Build(tmpl.data->objects[0], parent, "", 0);
        inner.ResolveDeferred();
        // ...and the instance's objects are reachable from the outer file through the
        // instance's own path.
        std::function<void(SceneObject&, const std::string&)> expose = [&](SceneObject& o, const std::string& p) {
            Register(p, o);
            for (size_t i = 0; i < o.ChildCount(); ++i) expose(*o.Child(i), p + "/" + o.Child(i)->Name());
        };
        for (size_t i = 0; i < root.ChildCount(); ++i) expose(*root.Child(i), instancePath + "/" + root.Child(i)->Name());
        return root;
    }

    void BuildComponent(SceneObject& object, const Json& entry) {
        ctx_.SetComponent("");
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            ctx_.Fail("a component must be an object with a \"type\"");
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) ctx_.Fail("unknown component type \"" + typeName + "\"");
        if (!type->make) ctx_.Fail("component type \"" + typeName + "\" cannot be made from a file");
        ctx_.SetComponent(typeName);
        Component& c = object.AddComponent(type->make());
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                ctx_.SetField("enabled");
                if (!it.value().is_boolean()) ctx_.Fail("expected true or false");
                c.SetEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            ctx_.SetField(key);
            if (!f) ctx_.Fail("unknown field");
            if (!f->read) ctx_.Fail("this field is not set from a file");
            f->read(c, it.value(), ctx_);
        }
        for (const FieldInfo& f : type->fields)
            if ((f.flags & kRequired) && !entry.contains(f.name)) {
                ctx_.SetField(f.name);
                ctx_.Fail("required, but not given");
            }
        ctx_.SetComponent("");
    }

    std::string ReadString(const Json& j, const char* key) {
        if (!j.is_string()) ctx_.Fail(std::string("\"") + key + "\" must be a string");
        return j.get<std::string>();
    }

    float ReadNumber(const Json& j, const char* key) {
        if (!j.is_number()) ctx_.Fail(std::string("\"") + key + "\" must hold numbers");
        return j.get<float>();
    }

    Vector3 ReadVector3(const Json& j, const char* key) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3))
            ctx_.Fail(std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
        return {ReadNumber(j[0], key), ReadNumber(j[1], key), j.size() == 3 ? ReadNumber(j[2], key) : 0.0f};
    }

    Quaternion ReadRotation(const Json& j) {
        if (j.is_number()) return Quaternion::Euler(0, 0, j.get<float>());
        Vector3 e = ReadVector3(j, "rotation");
        return Quaternion::Euler(e.x, e.y, e.z);
    }

    Vector3 ReadScale(const Json& j) {
        if (j.is_number()) {
            float s = j.get<float>();
            return {s, s, 1};
        }
        Vector3 s = ReadVector3(j, "scale");
        if (j.size() == 2) s.z = 1;
        return s;
    }

    World& world_;
    Assets& assets_;
    LoadContext& ctx_;
    SceneObject* top_;
    std::vector<Ref<SceneObject>>& created_;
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
    SceneBuilder builder(world, assets, ctx, parent, created);
    std::vector<SceneObject*> built;
    try {
        for (size_t i = 0; i < data.objects.size(); ++i) built.push_back(&builder.Build(data.objects[i], parent, "", i));
        ctx.ResolveDeferred();
    } catch (...) {
        for (auto& r : created)
            if (r) world.DestroyNow(*r);
        throw;
    }
    return built;
}

std::vector<SceneObject*> LoadSceneObjects(World& world, Assets& assets, const SceneFileData& data, SceneObject* parent) {
    std::vector<SceneObject*> roots = BuildSceneObjects(world, assets, data, parent);
    for (SceneObject* root : roots) SceneBuilder::Activate(world, *root);
    return roots;
}

SceneObject& BuildInstance(World& world, const Template& tmpl, SceneObject* parent) {
    try {
        return *BuildSceneObjects(world, *world.GetServices().assets, *tmpl.data, parent).front();
    } catch (const SceneError& e) {
        // Templates are checked by --check-assets; should one still fail here, the game goes
        // on with an empty object in its place and the run reports the error.
        world.ReportError(e.what());
        return SceneBuilder::BuildEmpty(world, tmpl.name, parent);
    }
}

std::shared_ptr<const Template> Template::Load(Assets& assets, const std::string& name) {
    std::string relative = "templates/" + name + ".json";
    std::string text = assets.ReadText(relative);
    auto data = ParseSceneFile(text, assets.PathOf(relative));
    if (data->objects.size() != 1 || !data->objects[0].is_object())
        throw SceneError(data->file + ": a template holds exactly one top-level object");
    auto t = std::make_shared<Template>();
    t->name = name;
    t->data = std::move(data);
    return t;
}

}  // namespace plimble
