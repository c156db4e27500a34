// Fuzzes the --settings reader against the game's own base settings: any text is either
// merged or refused with a SettingsError. The JSON reader under it promises that whatever it
// reads is nested no deeper than kMaxJsonDepth, so that walking a value cannot exhaust the
// stack; that is checked on the text itself, with a walk that needs no stack.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Json.h"
#include "platform/services/Settings.h"

namespace {

int Depth(const plimble::Json& root) {
    int deepest = 0;
    std::vector<std::pair<const plimble::Json*, int>> open{{&root, 0}};
    while (!open.empty()) {
        auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *value) open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    static const std::string base = [] {
        std::ifstream in(PLIMBLE_ASSETS_DIR "/settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (Depth(ParseJsonText(text, "fuzz.json")) > kMaxJsonDepth) std::abort();
    } catch (const JsonSyntaxError&) {
    }
    std::vector<std::string> warnings;
    try {
        Settings s = Settings::Load(base, "settings.json", &text, "fuzz.json", warnings);
        (void)s.Values().dump();
    } catch (const SettingsError&) {
    }
    return 0;
}
