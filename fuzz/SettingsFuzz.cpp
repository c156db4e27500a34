// Fuzzes the --settings reader against the game's own base settings: any text is either
// merged or refused with a SettingsError.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    static const std::string base = [] {
        std::ifstream in(PLIMBLE_ASSETS_DIR "/settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    try {
        Settings s = Settings::Load(base, "settings.json", &text, "fuzz.json", warnings);
        (void)s.Values().dump();
    } catch (const SettingsError&) {
    }
    return 0;
}
