/*
 * Answers lookups of component types, and of their fields and operations, by exact name, with
 * nullptr for a miss. The registry's name map owns each type, while its map by C++ type holds
 * plain pointers to the same objects.
 */
#include "platform/content/ComponentType.h"

#include "platform/content/FieldRegistration.h"

#include <stdexcept>

namespace plimble {

const FieldInfo* ComponentType::FindField(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(const std::string& n) const {
    for (const auto& op : operations)
        if (op.name == n) return &op;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> t) {
    if (byName_.count(t->name) || byType_.count(t->type))
        throw std::logic_error("component type registered twice: " + t->name);
    // Taken before the move below empties t; moving the unique_ptr leaves the object where it is,
    // so this pointer stays good.
    byType_[t->type] = t.get();
    byName_[t->name] = std::move(t);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Of(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// An unregistered type falls back to the compiler's own, implementation-defined name.
std::string ComponentTypeNameOf(const std::type_info& type) {
    const ComponentType* t = ComponentRegistry::Global().Of(type);
    return t ? t->name : std::string(type.name());
}

}  // namespace plimble
