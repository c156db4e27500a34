/*
 * Keeps the tree links, the activation flags and the component list of a node in step with each
 * other. Changes here only decide whether the effective state differs; the World then runs the
 * lifecycle through ActivateHierarchy, DeactivateHierarchy or GoLive. Until live_ is set, calls
 * just record state.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

namespace plimble {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Releases the subtree without recursion, in the order members would go: an object's
    // components, then its children in order, each with its own components first.
    components_.clear();
    // A stack filled in reverse, so the first child is on top. With children A (holding A1) and B,
    // the order is A, A1, B. Each object is emptied before its pointer goes out of scope, so its
    // own destructor finds nothing to descend into.
    std::vector<std::unique_ptr<SceneObject>> pending;
    auto takeChildren = [&pending](SceneObject& o) {
        for (auto it = o.children_.rbegin(); it != o.children_.rend(); ++it) pending.push_back(std::move(*it));
        o.children_.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        std::unique_ptr<SceneObject> o = std::move(pending.back());
        pending.pop_back();
        o->components_.clear();
        takeChildren(*o);
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!live_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool now = active && parentActive;
    // Under an inactive parent only activeSelf_ changes, and no lifecycle runs.
    if (now == activeInHierarchy_) return;
    if (now) {
        world_.ActivateHierarchy(*this);
    } else {
        world_.DeactivateHierarchy(*this);
    }
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

int SceneObject::SiblingIndex() const {
    if (staged_) return -1;
    if (!parent_) (void)world_.Roots();  // closes the gaps destroyed roots left
    return static_cast<int>(slot_);
}

// Takes the first match at each level and never backtracks: for "Panel/Button" with two children
// named Panel, only the first is searched. An empty path returns this object, and inactive
// children are found too.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    // Rejects a move that changes nothing or would close a cycle. IsDescendantOf starts at the
    // parent, so the object itself needs its own test.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
    // Read before the relinking below, since world values depend on the parent.
    Vector3 pos = transform_.Position();
    Quaternion rot = transform_.Rotation();
    Vector3 scale = transform_.LossyScale();
    // This pointer is the object's only owner until Append takes it; letting it go in between
    // would destroy the object.
    std::unique_ptr<SceneObject> self = world_.Detach(*this);
    LinkParent(parent);
    world_.Append(parent ? parent->children_ : world_.roots_, std::move(self));
    transform_.MarkStale();
    if (keepWorldPlacement) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vector3 ps = parent ? parent->transform_.LossyScale() : Vector3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // World scale 2 under a parent scaled 4 gives local 0.5. An axis the parent flattens to 0
        // gets 0 rather than a division by zero.
        transform_.SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    if (live_) {
        bool should = activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
        if (should && !activeInHierarchy_) world_.ActivateHierarchy(*this);
        if (!should && activeInHierarchy_) world_.DeactivateHierarchy(*this);
    }
}

std::string SceneObject::Path() const {
    std::vector<const std::string*> names;
    size_t length = 0;
    for (const SceneObject* o = this; o; o = o->parent_) {
        // Collected from this object up to the root, then joined in reverse.
        names.push_back(&o->name_);
        length += o->name_.size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.transform_ = &transform_;
    c.world_ = &world_;
    components_.push_back(std::move(component));
    // Comes last because the component needs its back pointers and its place in the list before it
    // goes live. On an inactive object it is only stored.
    if (live_ && activeInHierarchy_) world_.GoLive(c);
    return c;
}

}  // namespace plimble
