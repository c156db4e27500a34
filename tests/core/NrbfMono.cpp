/*
 * Drives Mono through the shell: one cached probe tells whether its tools are installed, and
 * commands run through a pipe.
 */
#include "NrbfMono.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace plimble::testing {

bool IsMonoAvailable() {
    static const bool available = std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") == 0;
    return available;
}

CommandResult RunIn(const std::string& folder, const std::string& command) {
    CommandResult result;
    std::string line = "cd '" + folder + "' && " + command + " 2>&1";
    std::FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> chunk;
    size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), n);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code, so it reports -1, with the output read so far.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace plimble::testing
