#include "faults/PacedGame.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "game/Game.h"
#include "runner/GameRun.h"
#include "runner/GameSetup.h"
#include "platform/core/World.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"

namespace plimble::testing {

namespace {
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kMaxStepSeconds = 0.1;  // as the window's loop: a stall is not a leap

// How long this thread has been ready to run but kept off a CPU by the system, so far (the
// second field of Linux's schedstat); zero where the system does not say.
std::chrono::nanoseconds TimeKeptOffTheCpu() {
    std::ifstream in("/proc/thread-self/schedstat");
    long long running = 0, waiting = 0;
    if (!(in >> running >> waiting)) return {};
    return std::chrono::nanoseconds(waiting);
}
}  // namespace

PacedGame::PacedGame(Options options, const std::function<void(World&)>& setUp) : options_(std::move(options)) {
    game::RegisterAllComponents();
    world_ = std::make_unique<World>(options_.seed);
    try {
        setup_ = std::make_unique<GameSetup>(*world_, options_);
    } catch (const SetupError& e) {
        throw std::runtime_error(e.message);
    }
    world_->GetLog().SetSink([this](const std::string& line) { messages_.push_back(line.substr(line.find(' ') + 1)); });
    if (setUp) setUp(*world_);
    run_ = std::make_unique<GameRun>(*world_, options_);
    // Frames on the wall clock, as in a window: they never wait for the disk.
    world_->GetServices().writer->SetReportsWait(false);
    if (!run_->Start()) throw std::runtime_error("the game does not start");
    start_ = Clock::now();
}

PacedGame::~PacedGame() {
    run_.reset();
    // The sink captures this, so it must go before the world does.
    world_->GetLog().SetSink(nullptr);
    setup_.reset();
    world_.reset();
}

bool PacedGame::RunUntil(const std::function<bool()>& done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (error_.empty()) {
        const auto frameStart = Clock::now();
        const auto keptOffBefore = TimeKeptOffTheCpu();
        const double time = std::chrono::duration<double>(frameStart - start_).count();
        const auto delta = static_cast<float>(std::clamp(time - lastTime_, 0.0, kMaxStepSeconds));
        lastTime_ = time;
        if (!run_->RunFrame(time, delta)) error_ = "a frame failed at " + std::to_string(time) + " s";
        const auto took = Clock::now() - frameStart - (TimeKeptOffTheCpu() - keptOffBefore);
        if (took > longestFrame_) { longestFrame_ = took; longestAt_ = time; }
        ++frames_;
        if (done && done()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(kFrameSeconds)));
    }
    return false;
}

void PacedGame::RunFor(Clock::duration duration) { RunUntil({}, duration); }

}  // namespace plimble::testing
