#pragma once
// A unit of behaviour attached to a scene object.
//
// Lifecycle, in this order, each hook at most once unless said otherwise:
//   OnCreate   when the object is first active in the hierarchy (at once for an active
//              object made from a scene file or template, on first activation otherwise);
//              every field set in the file and every reference is already resolved.
//   OnEnable   after OnCreate, and again each time the component becomes enabled and its
//              object active in the hierarchy.
//   OnStart    before the component's first frame: in the start phase of the next frame
//              (or of the first frame for a freshly loaded scene), only while it is enabled.
//   Step       every frame while enabled and active, after OnStart.
//   LateStep   every frame after the routines and timers (animation, timelines, particles).
//   OnDisable  when it stops being enabled-and-active.
//   OnDestroy  when its object is destroyed (only if OnCreate ran).
//
// The frame: input -> pointer events -> OnStart of new components -> Step of all ->
// routines and timers -> LateStep of all -> scene loading -> end-of-frame destruction ->
// drawing. The order of components within a phase is not promised to anyone.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace plimble {

class SceneObject;
class Transform;
class World;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] SceneObject& Object() const { return *object_; }
    [[nodiscard]] Transform& GetTransform() const { return *transform_; }
    [[nodiscard]] World& GetWorld() const { return *world_; }

    // The component's own switch; it runs only while enabled and its object is active.
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return live_; }

    // Starts a routine owned by this component: it runs at once up to its first wait. A
    // component's routines and timers end when its object is deactivated or destroyed (not
    // when the component alone is disabled). A routine cannot be started on an inactive
    // object: a warning is logged and it is dropped.
    void StartRoutine(std::string name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine({}, std::move(routine)); }
    // Stops every routine of this name on this component, and no other.
    void StopRoutines(std::string_view name);
    void StopAllRoutines();

    // Calls `action` first after `delay` seconds, then every `interval` seconds, in the
    // routines-and-timers phase, until cancelled or the component stops.
    void StartRepeating(std::string name, float delay, float interval, std::function<void()> action);
    void CancelAllRepeating();

protected:
    // Engine components that animate call this in their constructor to get LateStep.
    void UseLateStep() { usesLateStep_ = true; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Step() {}
    virtual void LateStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    [[nodiscard]] bool CanSchedule() const;
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;

    SceneObject* object_ = nullptr;
    // The object's, kept here so that a step reaches them without a call.
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // OnCreate ran
    bool started_ = false;   // OnStart ran
    bool live_ = false;      // enabled, object active in hierarchy, created
    bool startQueued_ = false;
    bool usesLateStep_ = false;
    int stepIndex_ = -1;     // slot in the World's step list, or -1
    int lateIndex_ = -1;     // slot in the World's late-step list, or -1
    int scheduledCount_ = 0; // routines and timers alive for this component
};

}  // namespace plimble
