#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine between
// frames, on the main thread.
//
//   Routine Story() {
//       co_await Wait(0.4f);       // resumes in the first frame whose time is >= now + 0.4
//       co_await NextFrame();      // resumes in the next frame
//       co_await request;          // resumes in the first frame after the request is done
//       co_await Mark(0.4);        // states the story's time here; takes none (see Mark)
//   }
//   StartRoutine("Story", Story());
//
// A routine suspended during frame F is never resumed before frame F + 1, so a wait may run
// late by up to one frame. Waits read the engine's game clock, never a wall clock. Waits are
// compared with a tolerance of 10 microseconds, so that Wait(0.4f) (0.4000000059 as a float)
// resumes in the frame at 0.4 s and not one frame later.
//
// A Routine is move-only; destroying it ends the coroutine. Take coroutine parameters by value
// and reach other objects through Refs checked after each co_await, never raw pointers.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace plimble {

class RoutineScheduler;

constexpr double kWaitTolerance = 1e-5;  // seconds
// A Mark's allowance: the waits are floats, each a little off its decimal, and over a long
// story these errors still stay far below the hundredths of a second stories are written in.
constexpr double kMarkTolerance = 1e-4;  // seconds

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        double resumeAt = 0;             // game seconds
        long long resumeFrame = 0;       // earliest frame to resume in
        std::function<bool()> until;     // extra condition polled each frame, if set
        double plannedSeconds = 0;       // the sum of the routine's Waits so far
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
double SchedulerNow(const RoutineScheduler& s);
long long SchedulerFrame(const RoutineScheduler& s);
void SchedulerCheckMark(Routine::Handle h, double seconds);
}  // namespace detail

// co_await Wait(seconds): resumes in the first frame whose time is at least now + seconds.
struct Wait {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.resumeAt = detail::SchedulerNow(*p.scheduler) + seconds;
        p.resumeFrame = detail::SchedulerFrame(*p.scheduler) + 1;
        p.until = nullptr;
        p.plannedSeconds += seconds;
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.resumeAt = 0;
        p.resumeFrame = detail::SchedulerFrame(*p.scheduler) + 1;
        p.until = nullptr;
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(condition): resumes in the first later frame in which condition() holds.
// Web requests and scene loads are awaited through this.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.resumeAt = 0;
        p.resumeFrame = detail::SchedulerFrame(*p.scheduler) + 1;
        p.until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// co_await Mark(seconds): the story's time at this step, checked. The routine's Waits so far
// must add up to `seconds` (within kMarkTolerance); if they do not, the World reports an
// error naming the routine, as it does a broken scene met at run time: a line
// "[engine] error: ...", which ends a game run. Mark never suspends: the routine carries
// straight on, in the same frame, so a story with its Marks runs exactly as without them.
//
// The check adds up the waits the routine asked for, not the time that has passed. A wait may
// end up to a frame late, so the clock could only be held to the stated time within a frame
// per wait so far: an allowance that depends on the frame step and that, in a story of a
// hundred short waits, lets a Mark more than a second wrong pass. The planned sum is the same
// at every frame step and in every run, so a wrong Mark shows on the story's first run, in
// tests as in the game. How late a routine really runs is the scheduler's promise, tested on
// its own. NextFrame and WaitUntil take time no plan knows and add nothing to the sum.
struct Mark {
    double seconds;
    explicit Mark(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    // Checks, then carries on without suspending.
    bool await_suspend(Routine::Handle h) const {
        detail::SchedulerCheckMark(h, seconds);
        return false;
    }
    void await_resume() const noexcept {}
};

}  // namespace plimble
