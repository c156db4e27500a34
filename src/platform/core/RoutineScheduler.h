#pragma once
// Runs the routines and repeating timers of all components, in the order they were started.
// Owned by the World; components reach it through their own StartRoutine and StartRepeating.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace plimble {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // The clock routines read: set by the World at the start of each frame.
    void SetClock(double now, long long frame) {
        now_ = now;
        frame_ = frame;
    }
    [[nodiscard]] double Now() const { return now_; }
    [[nodiscard]] long long Frame() const { return frame_; }

    void Start(Component& owner, std::string name, Routine routine);
    void Stop(Component& owner, std::string_view name);
    void StopAll(Component& owner);

    void StartTimer(Component& owner, float delay, float interval, std::function<void()> action);
    void CancelTimers(Component& owner);

    // Resumes every routine that is due, then fires every timer that is due.
    void Tick();

    // A Mark in the running routine `h`: reports an error to the owner's World when the
    // routine's waits do not add up to `seconds` (see Mark).
    void CheckMark(Routine::Handle h, double seconds);

private:
    struct Entry {
        Component* owner;
        std::string name;
        Routine::Handle handle;
        // The routine's wait, copied from its promise after each resume (only a resume
        // changes it), so that a tick reads the list and not every routine's frame.
        double resumeAt = 0;
        long long resumeFrame = 0;
        bool hasCondition = false;
        bool dead = false;
        bool running = false;
    };
    struct Timer {
        Component* owner;
        double nextAt;
        double interval;
        std::function<void()> action;
        bool dead = false;
    };
    void Resume(size_t index);
    void Kill(Entry& e);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Timer> timers_;
    double now_ = 0;
    long long frame_ = 0;
    bool dirty_ = false;
};

}  // namespace plimble
