/*
 * Runs the routines and timers of components against one game clock and frame counter. Start runs
 * a routine to its first wait, whose await_suspend leaves the due time, frame and condition in the
 * promise; Resume copies these into the entry, and Tick later resumes what is due. Stopping only
 * marks entries and timers dead, and Compact removes them at the end of Tick, so indexes stay
 * valid while routines and actions start or stop others.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plimble {

namespace detail {
double SchedulerNow(const RoutineScheduler& s) { return s.Now(); }
long long SchedulerFrame(const RoutineScheduler& s) { return s.Frame(); }
void SchedulerCheckMark(Routine::Handle h, double seconds) { h.promise().scheduler->CheckMark(h, seconds); }
}  // namespace detail

namespace {
constexpr int kMaxTimerFiringsPerFrame = 1000;  // a timer faster than the frame rate catches up, within reason

// Seconds as a story writes them: 16.8, not 16.800000011920929.
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", seconds);
    return text;
}
}  // namespace

// Frees the coroutines still alive; the owners' counts are left alone.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (!e.dead && e.handle) e.handle.destroy();
}

void RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    // Must be set before the first resume, because Wait and the other awaitables reach the clock
    // through it.
    h.promise().scheduler = this;
    entries_.push_back({&owner, std::move(name), h});
    // Counted before Resume, so that a routine finishing at once is balanced by the decrement in
    // Kill.
    ++owner.scheduledCount_;
    Resume(entries_.size() - 1);
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    h.resume();  // may start, stop or kill routines: entries_ can grow, so index again after
    Entry& e = entries_[index];
    // Cleared before any Kill below, which would otherwise leave the coroutine undestroyed.
    e.running = false;
    const Routine::promise_type& p = h.promise();
    e.resumeAt = p.resumeAt;
    e.resumeFrame = p.resumeFrame;
    e.hasCondition = static_cast<bool>(p.until);
    // An exception ends only the routine that threw it: the promise caught it, and here it becomes
    // a warning.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            LogWarning("routine \"" + e.name + "\" on \"" + e.owner->Object().Path() + "\" failed: " + ex.what());
        } catch (...) {
            LogWarning("routine \"" + e.name + "\" failed");
        }
        h.promise().error = nullptr;
        Kill(e);
        return;
    }
    // A finished coroutine rests at its final suspend point and must be destroyed by hand. A dead
    // entry here is one that was stopped while it ran.
    if (h.done() || e.dead) Kill(e);
}

// May run twice for one entry: a routine that stops itself is marked and uncounted on the first
// call, and destroyed on the second, from Resume. The dead flag keeps the count from dropping
// twice.
void RoutineScheduler::Kill(Entry& e) {
    if (!e.handle) return;
    if (!e.dead) {
        e.dead = true;
        --e.owner->scheduledCount_;
        dirty_ = true;
    }
    // A routine that stops itself is destroyed once it has suspended, never while it runs.
    if (e.running) return;
    e.handle.destroy();
    e.handle = {};
}

void RoutineScheduler::Stop(Component& owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.owner == &owner && !e.dead && e.name == name) Kill(e);
}

void RoutineScheduler::StopAll(Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner && !e.dead) Kill(e);
    CancelTimers(owner);
}

void RoutineScheduler::StartTimer(Component& owner, float delay, float interval,
                                  std::function<void()> action) {
    // The first firing is due at now + delay; an interval of zero or less makes the timer fire
    // once.
    timers_.push_back({&owner, now_ + delay, interval, std::move(action)});
    ++owner.scheduledCount_;
}

void RoutineScheduler::CancelTimers(Component& owner) {
    for (auto& t : timers_)
        if (t.owner == &owner && !t.dead) {
            t.dead = true;
            --owner.scheduledCount_;
            dirty_ = true;
        }
}

void RoutineScheduler::Tick() {
    // Entries added while ticking were started this frame and are not due before the next.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running) continue;
        // Both the frame and the time must be reached, so even Wait(0) lasts until the next frame.
        if (frame_ < e.resumeFrame || now_ + kWaitTolerance < e.resumeAt) continue;
        if (e.hasCondition && !e.handle.promise().until()) continue;
        Resume(i);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        // With an interval of 0.01 s and a frame of 0.05 s a timer fires about five times here.
        // Firings beyond the limit stay due and continue in the next Tick.
        for (int n = 0; n < kMaxTimerFiringsPerFrame; ++n) {
            Timer& t = timers_[i];
            if (t.dead || now_ + kWaitTolerance < t.nextAt) break;
            if (t.interval > 0) {
                // Advances from the due time, not from now, so late frames do not make the timer
                // drift. It is done before the call, so the action may cancel its own timer.
                t.nextAt += t.interval;
            } else {
                t.dead = true;  // a one-shot timer
                --t.owner->scheduledCount_;
                dirty_ = true;
            }
            auto action = t.action;  // the call may add timers and move timers_
            action();
        }
    }
    Compact();
}

// Two Wait(0.4f) add up to about 0.8, so Mark(0.8) passes and Mark(0.9) is reported.
void RoutineScheduler::CheckMark(Routine::Handle h, double seconds) {
    const double planned = h.promise().plannedSeconds;
    if (std::abs(planned - seconds) <= kMarkTolerance) return;
    auto running = std::find_if(entries_.begin(), entries_.end(), [h](const Entry& e) { return e.handle == h; });
    if (running == entries_.end()) return;
    running->owner->GetWorld().ReportError("routine \"" + running->name + "\" on \"" + running->owner->Object().Path() +
                                           "\" is marked at " + SecondsText(seconds) + " s, but its waits add up to " +
                                           SecondsText(planned) + " s");
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    // A dead entry that still has its handle is running and has to stay until Resume has destroyed
    // it.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead && !e.handle; }),
                   entries_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
    dirty_ = false;
}

}  // namespace plimble
