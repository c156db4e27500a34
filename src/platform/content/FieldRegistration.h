/*
 * Turns what a component's Describe declares into type-erased functions that work on a plain
 * Component. ComponentRegistry::Add runs Describe with a Builder, which fills a new ComponentType,
 * and then registers it. Fields go through FieldCodec; an operation's argument is parsed into an
 * OperationArg when the file is read and unpacked when the operation is invoked.
 */
#pragma once
// The Builder's templates of ComponentType.h and what a field and an operation do with the
// JSON of a file: for the .cpp files that describe fields or read them. Headers include
// ComponentType.h only, so that a component's header does not bring in the JSON library.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/content/ComponentType.h"
#include "platform/content/FieldCodec.h"

namespace plimble {

// A declaration is enough, since the codec below only takes references to it.
struct OperationBinding;

struct FieldInfo {
    std::string name;
    unsigned flags = kOptional;
    std::function<void(Component&, const Json&, LoadContext&)> read;  // null for kDumpOnly
    std::function<Json(const Component&)> write;
};

struct OperationInfo {
    std::string name;
    // Turns a file's argument into the operation's argument type (null: no argument).
    std::function<OperationArg(const Json&, LoadContext&)> parse;
    // The component must be of the type that declared the operation: the stored functions cast
    // down without a check, as do those of FieldInfo.
    std::function<void(Component&, const OperationArg&)> invoke;
    bool takesArgument = false;
};

template <class C>
void ComponentRegistry::Add(std::string name) {
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    t->type = typeid(C);
    // For an abstract class, or one without a default constructor, make stays null, so test it
    // before calling.
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        t->make = [] { return std::make_unique<C>(); };
    ComponentType::Builder<C> b(*t);
    C::Describe(b);
    // Comes last, so that the registry never holds a half-described type. If the name or type is
    // already taken, Insert throws and the new description is freed.
    Insert(std::move(t));
}

// A list of bindings in a file (OperationBinding.h).
template <>
struct FieldCodec<OperationBinding> {
    static void Read(const Json& j, OperationBinding& out, LoadContext& ctx);
    static Json Write(const OperationBinding& v);
};

namespace detail {
// Parse and Get must be used with the same A, since Get expects the alternative that Parse stored;
// std::get throws std::bad_variant_access for another one.
template <class A>
struct ArgCodec {
    static OperationArg Parse(const Json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                      std::is_same_v<A, std::string>) {
            A v{};
            FieldCodec<A>::Read(j, v, ctx);
            return v;
        } else if constexpr (std::is_enum_v<A>) {
            A v{};
            FieldCodec<A>::Read(j, v, ctx);
            // OperationArg has no alternative for enumerations, so they travel as int: a name
            // whose value is 2 is stored as 2, and Get casts it back.
            return static_cast<int>(v);
        } else {
            static_assert(std::is_same_v<A, SceneObject*>,
                          "A bindable operation takes nothing, bool, int, float, std::string, an "
                          "enumeration or SceneObject*");
            // The deferred step writes to this Ref through a plain reference, so a copy of the
            // shared_ptr must be kept until then. Copies of the argument share the one Ref and all
            // see the object.
            auto ref = std::make_shared<Ref<SceneObject>>();
            FieldCodec<Ref<SceneObject>>::Read(j, *ref, ctx);
            return ref;  // filled when the file's references resolve
        }
    }
    static A Get(const OperationArg& arg) {
        if constexpr (std::is_enum_v<A>) {
            return static_cast<A>(std::get<int>(arg));
        } else if constexpr (std::is_same_v<A, SceneObject*>) {
            return std::get<std::shared_ptr<Ref<SceneObject>>>(arg)->Get();
        } else {
            return std::get<A>(arg);
        }
    }
};
}  // namespace detail

template <class C>
template <class V>
ComponentType::Builder<C>& ComponentType::Builder<C>::Field(std::string fieldName, V C::*member, unsigned flags) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.flags = flags;
    // Leaving read null is what makes a dump-only field unsettable, so check it before calling.
    if (!(flags & kDumpOnly))
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<V>::Read(j, static_cast<C&>(c).*member, ctx);
        };
    f.write = [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const C&>(c).*member); };
    type_.fields.push_back(std::move(f));
    return *this;
}

template <class C>
template <class Getter>
ComponentType::Builder<C>& ComponentType::Builder<C>::Property(std::string fieldName, Getter getter) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.flags = kDumpOnly;
    // The getter's result goes through Json's own conversions, not FieldCodec, so it must return
    // something Json can be built from.
    f.write = [getter](const Component& c) { return Json(getter(static_cast<const C&>(c))); };
    type_.fields.push_back(std::move(f));
    return *this;
}

template <class C>
ComponentType::Builder<C>& ComponentType::Builder<C>::Operation(std::string operationName, void (C::*fn)()) {
    OperationInfo op;
    op.name = std::move(operationName);
    // The argument is ignored; parse stays null and takesArgument false.
    op.invoke = [fn](Component& c, const OperationArg&) { (static_cast<C&>(c).*fn)(); };
    type_.operations.push_back(std::move(op));
    return *this;
}

template <class C>
template <class A>
ComponentType::Builder<C>& ComponentType::Builder<C>::Operation(std::string operationName, void (C::*fn)(A)) {
    using Arg = std::decay_t<A>;
    OperationInfo op;
    op.name = std::move(operationName);
    op.takesArgument = true;
    // Arg is A without const and reference, so an operation taking const std::string& is parsed
    // and stored as std::string.
    op.parse = [](const Json& j, LoadContext& ctx) { return detail::ArgCodec<Arg>::Parse(j, ctx); };
    op.invoke = [fn](Component& c, const OperationArg& arg) { (static_cast<C&>(c).*fn)(detail::ArgCodec<Arg>::Get(arg)); };
    type_.operations.push_back(std::move(op));
    return *this;
}

template <class C>
template <class Fn>
ComponentType::Builder<C>& ComponentType::Builder<C>::Check(Fn rule) {
    // A type holds one check: a second call replaces the first. The rule may return a string
    // literal or a std::string.
    type_.check = [rule](const Component& c) { return std::string(rule(static_cast<const C&>(c))); };
    return *this;
}

}  // namespace plimble
