#include <string>
#include <vector>

#include "Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return plimble::RunGame(args);
}
