/*
 * Builds a JSON picture of the world from the top down: clock, active scene, statics, then the
 * objects as ForEachObject visits them. Component fields are read through the writers registered
 * for the component's type. StateDumpText turns the result into text.
 */
#include "platform/inspect/StateDump.h"

#include "platform/scene/SceneManager.h"
#include "platform/inspect/ScreenRect.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/Statics.h"

namespace plimble {

namespace {

Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(FloatToJson(v));
    return a;
}

Json DumpComponent(const Component& c) {
    Json out = Json::object();
    const ComponentType* type = ComponentRegistry::Global().Of(c);
    // A component whose type is not registered is still listed, with "?" as its type and an empty
    // set of fields.
    out["type"] = type ? type->name : std::string("?");
    out["enabled"] = c.Enabled();
    Json fields = Json::object();
    if (type)
        for (const FieldInfo& f : type->fields) fields[f.name] = f.write(c);
    out["fields"] = std::move(fields);
    return out;
}

}  // namespace

Json DumpState(World& world) {
    Json d = Json::object();
    d["time"] = FloatToJson(static_cast<float>(world.Time()));
    const SceneInfo& scene = world.Scenes().Active();
    d["scene"] = Json{{"index", scene.index}, {"name", scene.name}};
    Json statics = Json::object();
    for (const auto& [name, read] : StaticsRegistry::Global().Entries()) statics[name] = read();
    d["statics"] = std::move(statics);
    Json objects = Json::array();
    world.ForEachObject([&](SceneObject& o) {
        Json e = Json::object();
        e["path"] = o.Path();
        e["name"] = o.Name();
        e["tag"] = o.Tag();
        // Read from the root, where MarkSurvive sets it, so descendants of a surviving root report
        // true as well.
        e["survives"] = o.Root().Survives();
        e["activeSelf"] = o.ActiveSelf();
        e["activeInHierarchy"] = o.ActiveInHierarchy();
        const Transform& t = o.GetTransform();
        Vector3 p = t.Position();
        Quaternion r = t.Rotation();
        // The object's own scale: 2 under a parent scaled by 3 is written as 2.
        Vector3 s = t.LocalScale();
        e["position"] = Floats({p.x, p.y, p.z});
        e["rotation"] = Floats({r.x, r.y, r.z, r.w});
        e["scale"] = Floats({s.x, s.y, s.z});
        auto rect = ScreenRectOf(world, o);
        // Null tells an object without a screen rectangle from one whose rectangle is empty.
        e["screenRect"] = rect ? Floats({rect->x, rect->y, rect->width, rect->height}) : Json(nullptr);
        Json comps = Json::array();
        for (const auto& c : o.Components())
            if (c->IsAlive()) comps.push_back(DumpComponent(*c));
        e["components"] = std::move(comps);
        objects.push_back(std::move(e));
    });
    d["objects"] = std::move(objects);
    return d;
}

std::string StateDumpText(World& world) {
    // The false keeps non-ASCII characters as they are instead of escaping them.
    return DumpState(world).dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace plimble
