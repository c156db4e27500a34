#pragma once
// A node of the scene tree: name, tag, activation, placement, ordered children and the
// components that give it behaviour. Objects are created and destroyed through the World;
// parents own their children and the World owns the roots.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace plimble {

class World;

class SceneObject final : public EngineObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Active on its own, and active in the hierarchy (itself and every ancestor active).
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activation runs the components' lifecycle at once: creation (first time only) and
    // enabling on activation, disabling on deactivation, which also ends their routines.
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }
    [[nodiscard]] World& GetWorld() const { return world_; }

    [[nodiscard]] SceneObject* Parent() const { return parent_; }
    [[nodiscard]] SceneObject& Root();
    [[nodiscard]] size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Index among the parent's children (or among the roots; -1 for a root not yet live).
    [[nodiscard]] int SiblingIndex() const;
    // A direct child by name, or a descendant by a path of names joined with "/".
    [[nodiscard]] SceneObject* FindChild(std::string_view path) const;
    // Makes this object a child of `parent` (nullptr: a root). With keepWorldPlacement the
    // world position, rotation and scale stay as they are; otherwise the local ones do.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    // Names from the root joined with "/".
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] bool IsDescendantOf(const SceneObject& ancestor) const;

    // Surviving scene changes belongs to the root of a hierarchy.
    [[nodiscard]] bool Survives() const { return survives_; }

    // Components, in the order they were added.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponents() const;
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T, class... Args> T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class Component;
    void LinkParent(SceneObject* parent) {
        parent_ = parent;
        transform_.parent_ = parent ? &parent->transform_ : nullptr;
    }
    // Depth first from the objects of `pending` (a stack: the last one is visited first).
    template <class T>
    static void Collect(std::vector<const SceneObject*> pending, std::vector<T*>& out, bool includeInactive,
                        bool firstOnly);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the World lets the object live
    bool live_ = false;               // built completely and handed to the lifecycle
    bool survives_ = false;
    bool staged_ = false;             // a root in the World's list of built roots, not yet activated
    SceneObject* parent_ = nullptr;
    size_t slot_ = 0;                 // index in the list that owns it: its parent's children or the World's
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::Collect(std::vector<const SceneObject*> pending, std::vector<T*>& out, bool includeInactive,
                          bool firstOnly) {
    while (!pending.empty()) {
        const SceneObject* o = pending.back();
        pending.pop_back();
        if (!includeInactive && !o->activeInHierarchy_) continue;
        for (const auto& c : o->components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) {
                out.push_back(t);
                if (firstOnly) return;
            }
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) pending.push_back(it->get());
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect<T>({this}, out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect<T>({this}, out, includeInactive, false);
    return out;
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

}  // namespace plimble
