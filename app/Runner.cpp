#include "Runner.h"

#include <cstdio>

#include "CommandLine.h"

namespace plimble {

int RunGame(const std::vector<std::string>& args) {
    try {
        Options o = ParseCommandLine(args);
        (void)o;
    } catch (const CommandLineError& e) {
        std::fprintf(stderr, "plimble: %s\n%s", e.message.c_str(), Usage());
        return 2;
    }
    return 0;
}

}  // namespace plimble
