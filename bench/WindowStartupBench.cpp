// From process start to the home scene's first frame drawn in a window and shown: the
// windowed game is started with --seconds 0 and waited for, so the figure is an upper bound.
// It needs a display (DISPLAY; bench/run starts Xvfb when there is none) and skips without.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/ScratchFolder.h"

extern char** environ;

namespace {

void BM_StartupToFirstWindowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: set DISPLAY (for example to an Xvfb server)");
        return;
    }
    const plimble::testing::ScratchFolder scratch;
    std::vector<std::string> args = {PLIMBLE_BINARY, "--seconds", "0", "--offline", "--data-dir", scratch.Path("data"),
                                     "--log", "/dev/null"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        // The game shows its data folder, and SDL its sound warnings, on standard error.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (started != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the windowed game did not exit cleanly");
            return;
        }
    }
}

BENCHMARK(BM_StartupToFirstWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
