/*
 * Hands the arguments after the program's name to RunGame and returns its result.
 */
#include <string>
#include <vector>

#include "MemoryReturn.h"
#include "Runner.h"

int main(int argc, char** argv) {
    plimble::ReturnLargeBlocksWhenFreed();
    std::vector<std::string> args(argv + 1, argv + argc);
    return plimble::RunGame(args);
}
