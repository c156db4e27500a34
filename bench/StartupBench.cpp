// From process start to the end of the first headless frame of the home scene: the whole
// process is started and waited for, so the figure is an upper bound.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_StartupToFirstHeadlessFrame(benchmark::State& state) {
    std::string dataDir = "/tmp/plimble-bench-startup";
    std::vector<std::string> args = {PLIMBLE_BINARY, "--headless", "--seconds", "0", "--data-dir", dataDir,
                                     "--log", "/dev/null"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        // The game shows its data folder on standard error; keep the benchmark's output clean.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (started != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
    }
}

BENCHMARK(BM_StartupToFirstHeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
