/*
 * Passes the arguments, less the program name, to RunGame and returns its result.
 */
#include <string>
#include <vector>

#include "app/MemoryReturn.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    plimble::ReturnLargeBlocksWhenFreed();
    std::vector<std::string> args(argv + 1, argv + argc);
    return plimble::RunGame(args);
}
