/*
 * Tracks where reading stands, puts that place in front of the errors raised through Fail(), and
 * holds reference lookups back until ResolveDeferred() runs them against the filled path map.
 */
#include "platform/content/LoadContext.h"

namespace plimble {

std::string LoadContext::Location() const {
    std::string where = file_;
    if (!objectPath_.empty()) where += ": object \"" + objectPath_ + "\"";
    if (!component_.empty()) where += ": " + component_;
    if (!field_.empty()) where += "." + field_;
    return where;
}

void LoadContext::Fail(const std::string& what) const { throw SceneError(Location() + ": " + what); }

void LoadContext::AddObject(const std::string& path, SceneObject& object) {
    auto [it, added] = objects_.emplace(path, &object);
    // A path seen again keeps its entry but loses its object; the null stays through further
    // duplicates, and RequireObject() reports it as ambiguous.
    if (!added) it->second = nullptr;
}

SceneObject& LoadContext::RequireObject(const std::string& path) const {
    auto it = objects_.find(path);
    if (it == objects_.end()) Fail("no object at path \"" + path + "\"");
    if (!it->second) Fail("the path \"" + path + "\" names more than one object");
    return *it->second;
}

void LoadContext::Defer(std::function<void(LoadContext&)> resolve) {
    deferred_.push_back({objectPath_, component_, field_, std::move(resolve)});
}

void LoadContext::ResolveDeferred() {
    // Resolutions may defer further work (a record inside a list): run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before it runs: resolve may call Defer(), and a growing vector would move the
        // element from under it.
        Deferred d = std::move(deferred_[i]);
        objectPath_ = d.objectPath;
        component_ = d.component;
        field_ = d.field;
        d.resolve(*this);
    }
    deferred_.clear();
}

}  // namespace plimble
