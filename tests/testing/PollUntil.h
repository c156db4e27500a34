#pragma once
// Waiting in a test for what another thread, process or device brings about: the condition is
// checked again and again, a millisecond apart, until it holds or a generous deadline passes.
// A test so waits no longer than it must on a quiet machine and still holds on a busy one.
//
//   ASSERT_TRUE(PollUntil([&] { return out.PlayingChannels() == 0; }));
//   EXPECT_FALSE(PollUntil([&] { return loop.HasEnded(); }, 500ms)) << "for a while at least";

#include <chrono>
#include <functional>

namespace plimble::testing {

// Long enough for anything a test waits for on a loaded machine; only a fault waits this long.
inline constexpr std::chrono::milliseconds kPatience{30000};

// Whether `condition` held before `timeout` had passed; it is checked at least once.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience);

}  // namespace plimble::testing
