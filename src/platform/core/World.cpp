/*
 * Owns the object tree and takes components through their lifecycle. Objects come in live through
 * CreateObject, or through BuildObject and a later Activate. Activation sets flags on the subtree,
 * then GoLive runs the first hooks and queues new components; RunStarts starts those and puts them
 * on the lists that RunSteps and RunLateSteps walk. Destroy queues a request that ProcessDestroys
 * passes to DestroyNow, which disables, tears down and detaches the hierarchy. Hooks can change
 * the tree in the middle of a walk, so the loops that call them use indexes, Refs and repeated
 * checks.
 */
#include "platform/core/World.h"

#include <algorithm>

namespace plimble {

World* World::current_ = nullptr;

World* World::Current() { return current_; }

// --- objects ---------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.LinkParent(parent);
    o.live_ = true;
    // A root counts as having an active parent; under an inactive parent the new object starts
    // inactive too.
    o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    Append(parent ? parent->children_ : roots_, std::move(owned));
    return o;
}

SceneObject& World::BuildObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.LinkParent(parent);
    // Marks a parentless object as held by staged_, which is how Detach knows which list and gap
    // count to use. A child is owned by its parent from the start.
    o.staged_ = !parent;
    Append(parent ? parent->children_ : staged_, std::move(owned));
    return o;
}

void World::Append(std::vector<std::unique_ptr<SceneObject>>& list, std::unique_ptr<SceneObject> object) {
    // Must come before the move, which empties the pointer. The slot lets Detach find the owning
    // entry without a search.
    object->slot_ = list.size();
    list.push_back(std::move(object));
}

// Packs the list in place and keeps its order. With [A, null, B] and one gap, A stays in slot 0, B
// moves to slot 1 and the list shrinks to two entries.
void World::CloseGaps(std::vector<std::unique_ptr<SceneObject>>& list, size_t& gaps) {
    if (gaps == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->slot_ = out;
        if (out != i) list[out] = std::move(list[i]);
        ++out;
    }
    list.resize(out);
    gaps = 0;
}

const std::vector<std::unique_ptr<SceneObject>>& World::Roots() const {
    // Closing the gaps here means a caller starts with a list free of nulls. Removing a root
    // afterwards puts a null into that same list, so code that destroys while walking must copy
    // first.
    CloseGaps(roots_, rootGaps_);
    return roots_;
}

void World::SetLive(SceneObject& object) {
    std::vector<SceneObject*> pending{&object};
    while (!pending.empty()) {
        SceneObject* o = pending.back();
        pending.pop_back();
        o->live_ = true;
        for (auto& child : o->children_) pending.push_back(child.get());
    }
}

void World::Activate(SceneObject& root) {
    // Detach clears staged_, so activating the same root again does not move it. A child built
    // under a parent stays where it is.
    if (root.staged_)
        if (auto owned = Detach(root)) Append(roots_, std::move(owned));
    // Must precede ActivateHierarchy, which passes over children that are not live. Under an
    // inactive parent this is all that happens, and the hooks wait until the hierarchy is
    // activated.
    SetLive(root);
    bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
    if (root.activeSelf_ && parentActive) ActivateHierarchy(root);
}

void World::ActivateHierarchy(SceneObject& object) {
    // Flags first, for the whole subtree, so that a hook sees its children active already.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> pending{&object};
    while (!pending.empty()) {
        SceneObject* o = pending.back();
        pending.pop_back();
        o->activeInHierarchy_ = true;
        order.push_back(o);
        // Pushed in reverse so that the first child is popped first. For a root with children A
        // and B, where A has a child C, the order is root, A, C, B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            SceneObject& c = **it;
            if (c.activeSelf_ && c.live_ && !c.activeInHierarchy_) pending.push_back(&c);
        }
    }
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        SceneObject* o = ref.Get();
        // A hook earlier in the order may have deactivated or destroyed this one.
        for (size_t i = 0; o && o->activeInHierarchy_ && i < o->components_.size(); ++i) {
            // The hooks run in here can destroy the object or change its components, so the Ref is
            // read again and the size is compared afresh on the next pass.
            GoLive(*o->components_[i]);
            o = ref.Get();
        }
    }
}

void World::DeactivateHierarchy(SceneObject& object) {
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> pending{&object};
    while (!pending.empty()) {
        SceneObject* o = pending.back();
        pending.pop_back();
        // An inactive object is skipped together with everything below it.
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) pending.push_back(it->get());
    }
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        for (size_t i = 0; ref && i < ref->components_.size(); ++i) {
            Component& c = *ref->components_[i];
            if (!c.IsAlive()) continue;
            GoDormant(c);
            // Runs for disabled components as well, for which GoDormant does nothing. The second
            // check is there because OnDisable may have destroyed the component.
            if (c.IsAlive()) c.StopAllRoutines();
        }
    }
}

void World::GoLive(Component& c) {
    if (c.live_ || !c.IsAlive()) return;
    if (!c.created_) {
        // Set before the hook, so that a nested GoLive does not create the component twice.
        // OnCreate runs even if the component is disabled.
        c.created_ = true;
        c.OnCreate();
        if (!c.IsAlive() || !c.object_->activeInHierarchy_) return;
    }
    if (!c.enabled_) return;
    c.live_ = true;
    c.OnEnable();
    // OnEnable may have switched the component off again or destroyed it.
    if (!c.live_ || !c.IsAlive()) return;
    // A component that has started before resumes stepping directly; a new one waits for
    // RunStarts. startQueued_ keeps it from being queued twice when it is toggled before its
    // start.
    if (c.started_) {
        AddToStepList(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void World::GoDormant(Component& c) {
    if (!c.live_) return;
    // Cleared before OnDisable, so that a nested call returns at once. An entry in startQueue_ may
    // remain, and RunStarts passes over it.
    c.live_ = false;
    RemoveFromStepList(c);
    c.OnDisable();
}

void World::AddToStepList(Component& c) {
    // A negative index means not listed, which makes adding twice harmless.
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
        // The slot is emptied rather than erased, because a phase may be walking the list by index
        // right now and the other components' stored indexes must stay true.
        stepList_[static_cast<size_t>(c.stepIndex_)] = nullptr;
        c.stepIndex_ = -1;
        ++stepHoles_;
    }
    if (c.lateIndex_ >= 0) {
        lateList_[static_cast<size_t>(c.lateIndex_)] = nullptr;
        c.lateIndex_ = -1;
        ++lateHoles_;
    }
}

void World::SweepStepLists() {
    // The order of what is left stays as it was.
    auto sweep = [](std::vector<Component*>& list, size_t& holes, int Component::*index) {
        // In a list of 8, one hole is left alone (4 < 8) and two holes are swept (8 is not below
        // 8).
        if (holes == 0 || holes * 4 < list.size()) return;
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
        holes = 0;
    };
    sweep(stepList_, stepHoles_, &Component::stepIndex_);
    sweep(lateList_, lateHoles_, &Component::lateIndex_);
}

void World::Destroy(SceneObject& object, float delay) {
    // A negative delay counts as zero. The Ref reads as empty if something else destroys the
    // object first, and the request is then dropped.
    destroyQueue_.push_back({Ref<SceneObject>(object), time_ + std::max(0.0f, delay)});
}

void World::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    if (object.live_ && object.activeInHierarchy_) DeactivateHierarchy(object);
    if (!object.IsAlive()) return;  // a disabling hook destroyed it already
    TearDown(object);
    // The graveyard keeps the memory until ProcessDestroys, so a hook of this very object can
    // still return into it.
    graveyard_.push_back(Detach(object));
}

void World::TearDown(SceneObject& object) {
    // Depth first: an object's components go before its children, and each object expires
    // after all of its descendants. Hooks may add or remove children on the way.
    struct Visit {
        SceneObject* object;
        size_t next;  // the next child to visit
    };
    std::vector<Visit> stack{{&object, 0}};
    TearDownComponents(object);
    while (!stack.empty()) {
        SceneObject& o = *stack.back().object;
        // The position is kept as an index and the child count is read again on each pass, since
        // hooks may change the list. For children A and B, the root's components go first, then A
        // goes completely, then B, and the root expires last.
        size_t next = stack.back().next++;
        if (next < o.children_.size()) {
            SceneObject& child = *o.children_[next];
            TearDownComponents(child);
            stack.push_back({&child, 0});
        } else {
            o.Expire();
            stack.pop_back();
        }
    }
}

void World::TearDownComponents(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.IsAlive()) continue;
        c.StopAllRoutines();
        RemoveFromStepList(c);
        // A component that was never created gets no OnDestroy.
        if (c.created_) c.OnDestroy();
        c.StopAllRoutines();  // OnDestroy may have started something
        c.Expire();
    }
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    if (SceneObject* parent = object.parent_) {
        object.transform_.Unlist();
        auto& list = parent->children_;
        size_t at = object.slot_;
        if (at >= list.size() || list[at].get() != &object) return nullptr;
        std::unique_ptr<SceneObject> owned = std::move(list[at]);
        list.erase(list.begin() + static_cast<long>(at));
        // Children close up at once: taking slot 1 from [A, B, C] moves C from 2 to 1. The tree
        // walks rely on this and dereference children without a null test.
        for (size_t i = at; i < list.size(); ++i) list[i]->slot_ = i;
        return owned;
    }
    auto& list = object.staged_ ? staged_ : roots_;
    size_t& gaps = object.staged_ ? stagedGaps_ : rootGaps_;
    if (object.slot_ >= list.size() || list[object.slot_].get() != &object) return nullptr;
    object.staged_ = false;
    ++gaps;
    std::unique_ptr<SceneObject> owned = std::move(list[object.slot_]);
    // A loader activates all it built: the staged list empties without a sweep.
    if (gaps == list.size()) {
        list.clear();
        gaps = 0;
    }
    return owned;
}

void World::ReportError(const std::string& what) {
    log_.Write("[engine] error: " + what);
    // Later errors are logged but do not replace the first.
    if (firstError_.empty()) firstError_ = what;
}

void World::MarkSurvive(SceneObject& object) { object.Root().survives_ = true; }

void World::DestroyNonSurviving() {
    // Collected first, because destroying a root leaves a null in the list being read. A hook may
    // also destroy another doomed root, which its Ref then shows.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& r : Roots())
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
    // Without a slash this is the whole path. For "A/B/C" it is "A", and "B/C" goes to FindChild;
    // if that fails, the next root named "A" is tried.
    std::string_view first = path.substr(0, slash);
    for (const auto& r : Roots()) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::vector<SceneObject*> pending;
    for (auto it = Roots().rbegin(); it != Roots().rend(); ++it) pending.push_back(it->get());
    while (!pending.empty()) {
        SceneObject* o = pending.back();
        pending.pop_back();
        visit(*o);
        // Read after the visit, so children that the visit adds to this object are walked too.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) pending.push_back(it->get());
    }
}

// --- the frame -------------------------------------------------------------------------

void World::RunStarts() {
    // OnStart may bring more components to life; they are started in this same call.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the test, so that a component that is dormant now can queue again
            // when it next goes live.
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
    // Waits for the loop to end, since moving entries during it would make components step twice
    // or not at all.
    SweepStepLists();
}

void World::RunLateSteps() {
    for (size_t i = 0, n = lateList_.size(); i < n; ++i)
        if (Component* c = lateList_[i]) c->LateStep();
    SweepStepLists();
}

void World::ProcessDestroys() {
    // Destruction hooks may queue more; those already due go in this frame too.
    std::vector<PendingDestroy> later;
    while (!destroyQueue_.empty()) {
        std::vector<PendingDestroy> due;
        due.swap(destroyQueue_);
        for (PendingDestroy& p : due) {
            if (!p.object) continue;
            if (time_ + kWaitTolerance >= p.at) {
                DestroyNow(*p.object);
            } else {
                // Kept in a separate list, because putting it back into destroyQueue_ would keep
                // the outer loop from ending.
                later.push_back(std::move(p));
            }
        }
    }
    destroyQueue_ = std::move(later);
    // Comes after the destruction hooks above, as this is where the memory is released.
    graveyard_.clear();
    CloseGaps(roots_, rootGaps_);
    CloseGaps(staged_, stagedGaps_);
}

}  // namespace plimble
