#pragma once
// A lazy sequence of waypoints, written as a C++20 coroutine that yields them one at a time:
//
//   PathPointSequence Walk(Ref<MovementPath> path) { ... co_yield point; ... }
//
// Each MoveNext() runs the coroutine on to its next point or its end. It cannot be rewound:
// ask the path for a new one. Destroying the sequence ends the coroutine. A yielded point may
// be an empty Ref (a waypoint that is missing or gone): the sequence goes on all the same.

#include <coroutine>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace plimble {

class [[nodiscard]] PathPointSequence {
public:
    struct promise_type {
        Ref<SceneObject> current;

        PathPointSequence get_return_object() {
            return PathPointSequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Ref<SceneObject> point) {
            current = std::move(point);
            return {};
        }
        void return_void() { current.Reset(); }
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    PathPointSequence() = default;
    PathPointSequence(PathPointSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    PathPointSequence& operator=(PathPointSequence&& o) noexcept;
    PathPointSequence(const PathPointSequence&) = delete;
    PathPointSequence& operator=(const PathPointSequence&) = delete;
    ~PathPointSequence();

    // Advances once: true with the next point in Current(), false once the sequence has ended
    // (and every time after).
    bool MoveNext();
    // The point of the last advance; empty before the first, after the end and without a sequence.
    [[nodiscard]] Ref<SceneObject> Current() const;

private:
    explicit PathPointSequence(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace plimble
