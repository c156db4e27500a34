/*
 * Runs the condition on the calling thread, before each look at the clock, so a zero timeout still
 * gets one check.
 */
#include "testing/PollUntil.h"

#include <thread>

namespace plimble::testing {

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace plimble::testing
