#include "platform/core/World.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {
World* gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

World::World(uint32_t seed)
    : random_(seed),
      input_(std::make_unique<Input>()),
      services_(std::make_unique<Services>()),
      previous_(gCurrent) {
    gCurrent = this;
    pointer_ = std::make_unique<PointerEventSystem>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    for (const auto& root : std::vector<SceneObject*>([this] {
             std::vector<SceneObject*> all;
             for (auto& r : roots_) all.push_back(r.get());
             return all;
         }()))
        DestroyNow(*root);
    staged_.clear();
    graveyard_.clear();
    scenes_.reset();
    pointer_.reset();
    gCurrent = previous_;
}

// --- objects ---------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.parent_ = parent;
    o.live_ = true;
    o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return o;
}

SceneObject& World::BuildObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        staged_.push_back(std::move(owned));
    }
    return o;
}

void World::SetLive(SceneObject& object) {
    object.live_ = true;
    for (auto& child : object.children_) SetLive(*child);
}

void World::Activate(SceneObject& root) {
    if (!root.parent_) {
        auto it = std::find_if(staged_.begin(), staged_.end(), [&](const auto& p) { return p.get() == &root; });
        if (it != staged_.end()) {
            roots_.push_back(std::move(*it));
            staged_.erase(it);
        }
    }
    SetLive(root);
    bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
    if (root.activeSelf_ && parentActive) ActivateHierarchy(root);
}

void World::ActivateHierarchy(SceneObject& object) {
    // Flags first, for the whole subtree, so that a hook sees its children active already.
    std::vector<SceneObject*> order;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.activeInHierarchy_ = true;
        order.push_back(&o);
        for (auto& c : o.children_)
            if (c->activeSelf_ && c->live_ && !c->activeInHierarchy_) mark(*c);
    };
    mark(object);
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        SceneObject* o = ref.Get();
        // A hook earlier in the order may have deactivated or destroyed this one.
        for (size_t i = 0; o && o->activeInHierarchy_ && i < o->components_.size(); ++i) {
            GoLive(*o->components_[i]);
            o = ref.Get();
        }
    }
}

void World::DeactivateHierarchy(SceneObject& object) {
    std::vector<SceneObject*> order;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        if (!o.activeInHierarchy_) return;
        o.activeInHierarchy_ = false;
        order.push_back(&o);
        for (auto& c : o.children_) mark(*c);
    };
    mark(object);
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        for (size_t i = 0; ref && i < ref->components_.size(); ++i) {
            Component& c = *ref->components_[i];
            if (!c.IsAlive()) continue;
            GoDormant(c);
            if (c.IsAlive()) scheduler_.StopAll(c);
        }
    }
}

void World::GoLive(Component& c) {
    if (c.live_ || !c.IsAlive()) return;
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
        if (!c.IsAlive() || !c.object_->activeInHierarchy_) return;
    }
    if (!c.enabled_) return;
    c.live_ = true;
    c.OnEnable();
    if (!c.live_ || !c.IsAlive()) return;
    if (c.started_) {
        AddToStepList(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void World::GoDormant(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    RemoveFromStepList(c);
    c.OnDisable();
}

void World::AddToStepList(Component& c) {
    if (c.stepIndex_ < 0) {
        c.stepIndex_ = static_cast<int>(stepList_.size());
        stepList_.push_back(&c);
    }
    if (c.usesLateStep_ && c.lateIndex_ < 0) {
        c.lateIndex_ = static_cast<int>(lateList_.size());
        lateList_.push_back(&c);
    }
}

void World::RemoveFromStepList(Component& c) {
    if (c.stepIndex_ >= 0) {
        stepList_[static_cast<size_t>(c.stepIndex_)] = nullptr;
        c.stepIndex_ = -1;
        stepListDirty_ = true;
    }
    if (c.lateIndex_ >= 0) {
        lateList_[static_cast<size_t>(c.lateIndex_)] = nullptr;
        c.lateIndex_ = -1;
        stepListDirty_ = true;
    }
}

void World::SweepStepLists() {
    if (!stepListDirty_) return;
    auto sweep = [](std::vector<Component*>& list, int Component::*index) {
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
    };
    sweep(stepList_, &Component::stepIndex_);
    sweep(lateList_, &Component::lateIndex_);
    stepListDirty_ = false;
}

void World::Destroy(SceneObject& object, float delay) {
    destroyQueue_.push_back({Ref<SceneObject>(object), time_ + std::max(0.0f, delay)});
}

void World::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    if (object.live_ && object.activeInHierarchy_) DeactivateHierarchy(object);
    if (!object.IsAlive()) return;  // a disabling hook destroyed it already
    TearDown(object);
    graveyard_.push_back(Detach(object));
}

void World::TearDown(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.IsAlive()) continue;
        scheduler_.StopAll(c);
        RemoveFromStepList(c);
        if (c.created_) c.OnDestroy();
        scheduler_.StopAll(c);  // OnDestroy may have started something
        c.Expire();
    }
    for (size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
    object.Expire();
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    // A child sits in its parent's list; a root in the live or the staged list.
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it == list.end()) return nullptr;
        std::unique_ptr<SceneObject> owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    if (object.parent_) return take(object.parent_->children_);
    if (auto owned = take(roots_)) return owned;
    return take(staged_);
}

void World::ReportError(const std::string& what) {
    log_.Write("[engine] error: " + what);
    if (firstError_.empty()) firstError_ = what;
}

void World::MarkSurvive(SceneObject& object) { object.Root().survives_ = true; }

void World::DestroyNonSurviving() {
    std::vector<Ref<SceneObject>> doomed;
    for (auto& r : roots_)
        if (!r->survives_) doomed.emplace_back(r.get());
    for (auto& d : doomed)
        if (d) DestroyNow(*d);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

SceneObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        visit(o);
        for (auto& c : o.children_) walk(*c);
    };
    for (const auto& r : roots_) walk(*r);
}

// --- the frame -------------------------------------------------------------------------

void World::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            c->OnStart();
            if (ref && c->live_) AddToStepList(*c);
        }
    }
}

void World::RunSteps() {
    // Components that go live during the phase are appended and step from the next frame.
    for (size_t i = 0, n = stepList_.size(); i < n; ++i)
        if (Component* c = stepList_[i]) c->Step();
    SweepStepLists();
}

void World::RunLateSteps() {
    for (size_t i = 0, n = lateList_.size(); i < n; ++i)
        if (Component* c = lateList_[i]) c->LateStep();
    SweepStepLists();
}

void World::ProcessDestroys() {
    for (size_t i = 0; i < destroyQueue_.size();) {
        PendingDestroy& p = destroyQueue_[i];
        if (!p.object) {
            destroyQueue_.erase(destroyQueue_.begin() + static_cast<long>(i));
        } else if (time_ + kWaitTolerance >= p.at) {
            Ref<SceneObject> target = p.object;
            destroyQueue_.erase(destroyQueue_.begin() + static_cast<long>(i));
            DestroyNow(*target);
            i = 0;  // destruction hooks may have queued or removed entries
        } else {
            ++i;
        }
    }
    graveyard_.clear();
}

void World::RunFrame(double time, float deltaTime) {
    ++frame_;
    time_ = time;
    deltaTime_ = deltaTime;
    scheduler_.SetClock(time, frame_);
    log_.SetClock(time);
    services_->Poll();
    pointer_->Process();
    RunStarts();
    RunSteps();
    scheduler_.Tick();
    RunLateSteps();
    scenes_->Tick();
    ProcessDestroys();
}

}  // namespace plimble
