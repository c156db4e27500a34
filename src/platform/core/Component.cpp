/*
 * Switches a component on and off and hands its routines and timers to the world's scheduler,
 * refusing to start them while the component cannot run.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plimble {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored; lifecycle calls follow only while the object is live and active
    // in its hierarchy.
    if (!object_ || !object_->live_ || !object_->activeInHierarchy_) return;
    if (enabled) {
        GetWorld().GoLive(*this);
    } else {
        GetWorld().GoDormant(*this);
    }
}

void Component::StartRoutine(std::string name, Routine routine) {
    if (!CanSchedule()) {
        LogWarning("routine \"" + name + "\" not started: \"" + (object_ ? object_->Path() : std::string("?")) +
                   "\" is inactive");
        return;
    }
    GetWorld().Scheduler().Start(*this, std::move(name), std::move(routine));
}

bool Component::CanSchedule() const { return object_ && created_ && object_->ActiveInHierarchy() && IsAlive(); }

void Component::StopRoutines(std::string_view name) {
    // With a count of zero nothing is asked of the scheduler.
    if (scheduledCount_) GetWorld().Scheduler().Stop(*this, name);
}

void Component::StopAllRoutines() {
    if (scheduledCount_) GetWorld().Scheduler().StopAll(*this);
}

void Component::StartRepeating(std::string name, float delay, float interval, std::function<void()> action) {
    if (!CanSchedule()) {
        LogWarning("timer \"" + name + "\" not started: \"" + (object_ ? object_->Path() : std::string("?")) +
                   "\" is inactive");
        return;
    }
    // The name serves the warning alone; the timer is started without it.
    GetWorld().Scheduler().StartTimer(*this, delay, interval, std::move(action));
}

void Component::CancelAllRepeating() {
    if (scheduledCount_) GetWorld().Scheduler().CancelTimers(*this);
}

}  // namespace plimble
