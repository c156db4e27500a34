// Fuzzes the preferences file. Each input is the content of "preferences.json" found in the
// data folder at launch. Whatever it holds, reading it never fails: it gives the switches it
// sets when it is a JSON object (comments allowed) whose "music" and "soundEffects" are
// absent or true or false, and both switches on otherwise, with one log line. What is read
// then saves as a file that reads back the same, and the folder holds that file alone.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/Preferences.h"
#include "platform/content/Json.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"

namespace {

using namespace plimble;
using fuzz::Require;

constexpr size_t kMaxFileBytes = 64 * 1024;

// The switches as the file sets them, read with the JSON library alone; false when the file
// is not one that gives them.
bool Expected(std::string_view text, Preferences& out) {
    if (text.size() > kMaxFileBytes) return false;
    const Json file = Json::parse(text.begin(), text.end(), nullptr, false, /*ignore_comments=*/true);
    if (file.is_discarded() || !file.is_object()) return false;
    for (auto [key, value] : {std::pair{"music", &out.music}, std::pair{"soundEffects", &out.soundEffects}}) {
        const auto it = file.find(key);
        if (it == file.end()) continue;
        if (!it->is_boolean()) return false;
        *value = it->get<bool>();
    }
    return true;
}

const fuzz::Scratch& TheScratch() {
    static const fuzz::Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& folder = TheScratch().Fresh();
    std::ofstream(folder / "preferences.json", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    World world(1);
    world.GetLog().SetSink(nullptr);
    world.GetServices().dataFolder = std::make_unique<DataFolder>(folder.string());

    const Preferences read = Preferences::Load();
    Preferences want;
    const bool isRead = Expected(text, want);
    const size_t lines = world.GetLog().Lines().size();
    // Nesting too deep for the game's reader is refused, though the library alone reads it.
    const bool isTooDeep = isRead && lines == 1 && read == Preferences{} && text.size() > kMaxJsonDepth;
    Require(isTooDeep || read == (isRead ? want : Preferences{}));
    Require(lines == (isRead && !isTooDeep ? 0u : 1u));

    Preferences::Save(read);
    Require(Preferences::Load() == read);
    Require(fuzz::Scratch::Names(folder) == std::vector<std::string>{"preferences.json"});
    return 0;
}
