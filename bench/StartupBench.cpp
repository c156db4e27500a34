// From process start to the home scene's first frame: the whole process is started and
// waited for, so the figures are upper bounds.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "testing/ScratchFolder.h"

extern char** environ;

namespace {

// Runs the game once with `args`; false (and the benchmark marked failed) unless it exits 0.
bool RunGameOnce(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), PLIMBLE_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The game shows its data folder on standard error; keep the benchmark's output clean.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) {
        state.SkipWithError("cannot start the game");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the game did not exit cleanly");
        return false;
    }
    return true;
}

// The runs' files, in one scratch folder for the whole process.
const plimble::testing::ScratchFolder& Scratch() {
    static const plimble::testing::ScratchFolder folder;
    return folder;
}

// Offline: the home screen's first fetch would otherwise hold the exit until the machine's
// resolver gives up on the game's server, which took up to 5 s on a machine without DNS.
std::vector<std::string> HeadlessRun() {
    return {"--headless", "--offline", "--seconds", "0", "--data-dir", Scratch().Path("data"), "--log", "/dev/null"};
}

// To the end of the first headless frame.
void BM_StartupToFirstHeadlessFrame(benchmark::State& state) {
    for (auto _ : state)
        if (!RunGameOnce(state, HeadlessRun())) return;
}

// To the first frame drawn and written as a screenshot.
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
    std::vector<std::string> args = HeadlessRun();
    args.insert(args.end(), {"--screenshot", "0:" + Scratch().Path("first.png")});
    for (auto _ : state)
        if (!RunGameOnce(state, args)) return;
}

BENCHMARK(BM_StartupToFirstHeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
