#pragma once
// Mono's C# compiler and runtime, where installed (packages mono-mcs and mono-runtime), as an
// independent MS-NRBF implementation to check the reader and the writer against.

#include <string>
#include <vector>

namespace plimble::testing {

// True when both `mcs` and `mono` run.
bool IsMonoAvailable();

struct CommandResult {
    int status = -1;  // the exit status, or -1 when the command could not run
    std::string output;  // standard output and standard error
};

// Runs a shell command with the folder as working directory.
CommandResult RunIn(const std::string& folder, const std::string& command);

}  // namespace plimble::testing
