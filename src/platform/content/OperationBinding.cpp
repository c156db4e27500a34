#include "platform/content/OperationBinding.h"

namespace plimble {

bool OperationBinding::Invoke() const {
    Component* c = target.Get();
    if (!c || !operation) return false;
    operation->invoke(*c, argument);
    return true;
}

void FieldCodec<OperationBinding>::Read(const Json& j, OperationBinding& out, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("operation") ||
        !j["target"].is_string() || !j["component"].is_string() || !j["operation"].is_string())
        detail::ExpectFailure(ctx, "{\"target\": path, \"component\": type, \"operation\": name}", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
            ctx.Fail("unknown key \"" + it.key() + "\" in an operation binding");
    out.targetPath = j["target"].get<std::string>();
    out.componentName = j["component"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(out.componentName);
    if (!type) ctx.Fail("unknown component type \"" + out.componentName + "\"");
    const std::string opName = j["operation"].get<std::string>();
    out.operation = type->FindOperation(opName);
    if (!out.operation) ctx.Fail(out.componentName + " has no bindable operation \"" + opName + "\"");
    if (out.operation->takesArgument) {
        if (!j.contains("argument")) ctx.Fail(out.componentName + "." + opName + " needs an \"argument\"");
        out.argument = out.operation->parse(j["argument"], ctx);
    } else if (j.contains("argument")) {
        ctx.Fail(out.componentName + "." + opName + " takes no argument");
    }
    ctx.Defer([&out, type](LoadContext& c) {
        SceneObject* o = &c.RequireObject(out.targetPath);
        for (const auto& comp : o->Components())
            if (std::type_index(typeid(*comp)) == type->type) {
                out.target = comp.get();
                return;
            }
        c.Fail("the object \"" + out.targetPath + "\" has no " + type->name);
    });
}

Json FieldCodec<OperationBinding>::Write(const OperationBinding& v) {
    Json o = Json::object();
    o["target"] = v.target ? Json(v.target->Object().Path()) : Json(v.targetPath);
    o["component"] = v.componentName;
    o["operation"] = v.operation ? Json(v.operation->name) : Json(nullptr);
    return o;
}

}  // namespace plimble
