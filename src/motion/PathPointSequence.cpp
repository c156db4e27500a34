/*
 * Owns one coroutine: assignment frees the old one before taking over the new, and MoveNext
 * resumes it to its next yield or end.
 */
#include "motion/PathPointSequence.h"

namespace plimble {

PathPointSequence& PathPointSequence::operator=(PathPointSequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

PathPointSequence::~PathPointSequence() {
    if (handle_) handle_.destroy();
}

bool PathPointSequence::MoveNext() {
    // Resuming a finished coroutine is undefined behaviour.
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    return !handle_.done();
}

Ref<SceneObject> PathPointSequence::Current() const { return handle_ ? handle_.promise().current : Ref<SceneObject>(); }

}  // namespace plimble
