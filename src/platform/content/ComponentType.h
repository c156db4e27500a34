#pragma once
// The one description of a component type: its name, how to make one, its scene-set fields
// and its bindable operations. Each component declares them once, beside its class:
//
//   void MoveObject::Describe(ComponentType::Builder<MoveObject>& type) {
//       type.Field("speed", &MoveObject::speed)          // default: the member initialiser
//           .Field("layers", &MoveScene::layers, kRequired)
//           .Property("isMoving", [](const MoveObject& m) { return Json(m.isMoving); })  // dump only
//           .Operation("StartAgain", &MoveObject::StartAgain)
//           .Check([](const MoveObject& m) { return m.speed < 0 ? "speed must be 0 or more" : ""; });
//   }
//
// A check states what the component would refuse once running, so that --check-assets
// finds it in the files first; it sees the component built, its references resolved, before
// any lifecycle has run. Loading, validation and the state dump all read this table. Types are listed in one
// registry (ComponentRegistry), in alphabetical order, with no self-registration.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

namespace plimble {

enum FieldFlags : unsigned {
    kOptional = 0,
    kRequired = 1,   // a scene-set value without a default: the file must give it
    kDumpOnly = 2,   // shown in the state dump, not settable from a file
};

// An argument bound to an operation in a file (a button's press, an animation event).
// An object argument is filled in when the file's references resolve, hence the shared Ref.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<Ref<SceneObject>>>;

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
    std::function<void(Component&, const OperationArg&)> invoke;
    bool takesArgument = false;
};

class ComponentType {
public:
    template <class C>
    class Builder {
    public:
        explicit Builder(ComponentType& t) : type_(t) {}
        template <class V>
        Builder& Field(std::string fieldName, V C::*member, unsigned flags = kOptional);
        template <class Getter>
        Builder& Property(std::string fieldName, Getter getter);
        Builder& Operation(std::string operationName, void (C::*fn)());
        template <class A>
        Builder& Operation(std::string operationName, void (C::*fn)(A));
        template <class Fn>
        Builder& Check(Fn rule);
        // The type keeps its one live instance in `instance` (a controller that survives
        // scene changes), so that a binding can name the instance instead of an object.
        Builder& Instance(const Ref<C>* live) {
            type_.instance = [live]() -> Component* { return live->Get(); };
            return *this;
        }

    private:
        ComponentType& type_;
    };

    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // What the component would refuse at run time, or "" (see Check above); may be null.
    std::function<std::string(const Component&)> check;
    // The live instance, or nullptr (see Instance above); null for types that keep none.
    std::function<Component*()> instance;

    [[nodiscard]] const FieldInfo* FindField(const std::string& n) const;
    [[nodiscard]] const OperationInfo* FindOperation(const std::string& n) const;
};

class ComponentRegistry {
public:
    // The registry of the running game (engine types and game types).
    static ComponentRegistry& Global();

    template <class C>
    void Add(std::string name) {
        auto t = std::make_unique<ComponentType>();
        t->name = std::move(name);
        t->type = typeid(C);
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            t->make = [] { return std::make_unique<C>(); };
        ComponentType::Builder<C> b(*t);
        C::Describe(b);
        Insert(std::move(t));
    }

    [[nodiscard]] const ComponentType* Find(const std::string& name) const;
    [[nodiscard]] const ComponentType* Of(const std::type_info& type) const;
    [[nodiscard]] const ComponentType* Of(const Component& c) const { return Of(typeid(c)); }

private:
    void Insert(std::unique_ptr<ComponentType> t);
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

// --- implementation ----------------------------------------------------------------------

namespace detail {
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
            return static_cast<int>(v);
        } else {
            static_assert(std::is_same_v<A, SceneObject*>,
                          "A bindable operation takes nothing, bool, int, float, std::string, an "
                          "enumeration or SceneObject*");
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
    f.write = [getter](const Component& c) { return Json(getter(static_cast<const C&>(c))); };
    type_.fields.push_back(std::move(f));
    return *this;
}

template <class C>
ComponentType::Builder<C>& ComponentType::Builder<C>::Operation(std::string operationName, void (C::*fn)()) {
    OperationInfo op;
    op.name = std::move(operationName);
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
    op.parse = [](const Json& j, LoadContext& ctx) { return detail::ArgCodec<Arg>::Parse(j, ctx); };
    op.invoke = [fn](Component& c, const OperationArg& arg) { (static_cast<C&>(c).*fn)(detail::ArgCodec<Arg>::Get(arg)); };
    type_.operations.push_back(std::move(op));
    return *this;
}

template <class C>
template <class Fn>
ComponentType::Builder<C>& ComponentType::Builder<C>::Check(Fn rule) {
    type_.check = [rule](const Component& c) { return std::string(rule(static_cast<const C&>(c))); };
    return *this;
}

}  // namespace plimble
