/*
 * Reads a component operation named in a file, checks it against the registered component types,
 * and later calls it. Read() settles the type, operation and argument at once, but leaves a target
 * object to a deferred lookup, since that object may not be built yet. Invoke() then needs nothing
 * but the stored pointers, and Write() turns a binding back into JSON.
 */
#include "platform/content/OperationBinding.h"

#include "platform/content/FieldRegistration.h"

namespace plimble {

bool OperationBinding::Invoke() const {
    // Looked up afresh on each call; null from either source turns the call into a no-op that
    // returns false.
    Component* c = instanceOf ? instanceOf->instance() : target.Get();
    if (!c || !operation) return false;
    operation->invoke(*c, argument);
    return true;
}

void FieldCodec<OperationBinding>::Read(const Json& j, OperationBinding& out, LoadContext& ctx) {
    const bool byInstance = j.is_object() && j.contains("instance");
    const bool isWellFormed =
        j.is_object() && j.contains("operation") && j["operation"].is_string() &&
        (byInstance ? j["instance"].is_string() && !j.contains("target") && !j.contains("component")
                    : j.contains("target") && j.contains("component") && j["target"].is_string() && j["component"].is_string());
    if (!isWellFormed)
        detail::ExpectFailure(
            ctx, "{\"target\": path, \"component\": type, \"operation\": name} or {\"instance\": type, \"operation\": name}", j);
    // "argument" passes here whatever the operation is; whether it is required or refused is
    // decided below, once the operation is known.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "instance" && it.key() != "operation" &&
            it.key() != "argument")
            ctx.Fail("unknown key \"" + it.key() + "\" in an operation binding");
    out.componentName = j[byInstance ? "instance" : "component"].get<std::string>();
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
    if (byInstance) {
        if (!type->instance) ctx.Fail(out.componentName + " keeps no live instance to bind to; name an object with \"target\"");
        out.instanceOf = type;
        return;
    }
    out.targetPath = j["target"].get<std::string>();
    // `out` is captured by reference, so the binding must stay at the same address until
    // ResolveDeferred() has run.
    ctx.Defer([&out, type](LoadContext& c) {
        SceneObject* o = &c.RequireObject(out.targetPath);
        // The first component of exactly this type wins; one of a derived type does not match,
        // since typeid gives the dynamic type.
        for (const auto& comp : o->Components())
            if (const Component& component = *comp; std::type_index(typeid(component)) == type->type) {
                out.target = comp.get();
                return;
            }
        c.Fail("the object \"" + out.targetPath + "\" has no " + type->name);
    });
}

Json FieldCodec<OperationBinding>::Write(const OperationBinding& v) {
    Json o = Json::object();
    if (v.instanceOf) {
        o["instance"] = v.componentName;
    } else {
        // A bound target is written by its present path, which may differ from the one in the
        // file; without a target the path as read is kept.
        o["target"] = v.target ? Json(v.target->Object().Path()) : Json(v.targetPath);
        o["component"] = v.componentName;
    }
    o["operation"] = v.operation ? Json(v.operation->name) : Json(nullptr);
    return o;
}

}  // namespace plimble
