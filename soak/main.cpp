// plimble_soak SEED SECONDS: the monkey soak (Soak.h) for SECONDS of game time. Prints its
// figures; exits 0 when every invariant held, 1 after the first broken one, 2 for a bad
// command line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Game.h"
#include "Soak.h"

namespace {

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    double seed = 0, seconds = 0;
    if (argc != 3 || !ParseNumber(argv[1], seed) || !ParseNumber(argv[2], seconds) || seed < 0 || seed > 4294967295.0 ||
        seed != static_cast<double>(static_cast<uint32_t>(seed)) || !(seconds > 0 && seconds <= 1e7)) {
        std::fprintf(stderr,
                     "usage: plimble_soak SEED SECONDS\n"
                     "  SEED     a whole number from 0 to 4294967295; the same seed plays the same run\n"
                     "  SECONDS  game time to play, above 0 (7200 is two hours)\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "plimble-soak-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "plimble_soak: cannot make a data folder in %s\n", fs::temp_directory_path(ec).c_str());
        return 1;
    }
    plimble::game::RegisterAllComponents();
    int code = 0;
    {
        plimble::soak::Soak soak(static_cast<uint32_t>(seed), seconds, folder);
        code = soak.Run();
    }
    if (code == 0)
        fs::remove_all(folder, ec);
    else
        std::printf("soak: the data folder is kept: %s\n", folder.c_str());
    return code;
}
