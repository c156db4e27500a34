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
//
// A component's header needs only this file; the Builder's templates, which read and write
// JSON, are in FieldRegistration.h, for the .cpp files that describe fields.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/content/FieldNames.h"

namespace plimble {

enum FieldFlags : unsigned {
    kOptional = 0,
    kRequired = 1,   // a scene-set value without a default: the file must give it
    kDumpOnly = 2,   // shown in the state dump, not settable from a file
};

// An argument bound to an operation in a file (a button's press, an animation event).
// An object argument is filled in when the file's references resolve, hence the shared Ref.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<Ref<SceneObject>>>;

// A field's and an operation's reading and writing, in FieldRegistration.h: they speak JSON.
struct FieldInfo;
struct OperationInfo;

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

    // Registers C under `name` with the fields C::Describe gives (FieldRegistration.h).
    template <class C>
    void Add(std::string name);

    [[nodiscard]] const ComponentType* Find(const std::string& name) const;
    [[nodiscard]] const ComponentType* Of(const std::type_info& type) const;
    [[nodiscard]] const ComponentType* Of(const Component& c) const { return Of(typeid(c)); }

private:
    void Insert(std::unique_ptr<ComponentType> t);
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace plimble
