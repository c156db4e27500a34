// Fuzzes the picture cache's names. Each input is a picture's address; the cache names the
// file after its last segment and, when the name is not refused, stores the download under
// it the way the image cache does. Whatever the address:
//   - the last segment is what follows the address's last "/";
//   - a name that is not refused is one plain file name, shown whole and in its own order
//     in a log line (no bidirectional control);
//   - storing under it makes that one file in the data folder, or fails with a
//     DurableFileError, and leaves the saved record, its kept copies and the preferences
//     file as they were and everything beside the data folder untouched.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ads/PictureName.h"
#include "platform/core/Text.h"
#include "platform/services/DurableFile.h"

namespace {

using plimble::fuzz::Require;

// The files of the data folder that no download may touch, with their contents.
const std::map<std::string, std::string> kKept{
    {"preferences.json", "{\"music\":false,\"soundEffects\":true}\n"},
    {"savedGame.dat", "the record"},
    {"savedGame.dat.bad", "a damaged record"},
};

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const plimble::fuzz::Scratch& TheScratch() {
    static const plimble::fuzz::Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const std::string_view name = LastSegment(address);
    Require(address.ends_with(name) && name.find('/') == std::string_view::npos);
    Require(name.size() == address.size() || address[address.size() - name.size() - 1] == '/');
    if (!PictureNameProblem(name).empty()) return 0;

    Require(name != "." && name != ".." && name.find('\\') == std::string_view::npos);
    Require(EscapeControls(name) == name);
    Require(!DirectionControlIn(name));

    const fuzz::Scratch& scratch = TheScratch();
    const std::filesystem::path& folder = scratch.Fresh();
    for (const auto& [file, text] : kKept) std::ofstream(folder / file, std::ios::binary) << text;
    const std::string path = folder.string() + "/" + std::string(name);
    const std::string_view bytes = "picture bytes";
    bool isStored = true;
    try {
        DurableFile::RemoveLeftovers(path);
        DurableFile::Replace(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const DurableFileError&) {
        isStored = false;
    }
    for (const auto& [file, text] : kKept) Require(Contents(folder / file) == text);
    std::vector<std::string> names = fuzz::Scratch::Names(folder);
    if (isStored) {
        Require(Contents(folder / std::string(name)) == bytes);
        std::erase(names, std::string(name));
    }
    Require(names.size() == kKept.size());
    Require(fuzz::Scratch::Names(scratch.Root()) == std::vector<std::string>{"data"});
    return 0;
}
