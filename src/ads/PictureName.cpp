#include "ads/PictureName.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Text.h"
#include "platform/services/DurableFile.h"

namespace plimble {

namespace {
// The saved record, its temporary copies and its kept damaged copies all start so.
constexpr std::string_view kRecordName = "savedGame.dat";
// The preferences file and its temporary copies, in the same folder.
constexpr std::string_view kPreferencesName = "preferences.json";
}  // namespace

std::string PictureNameProblem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    for (const char c : name)
        if (c == '/' || c == '\\') return "it holds a path separator";
    // The log shows a name as well-formed text on one line; one it would show otherwise could
    // pass for another.
    if (ValidUtf8(name) != name) return "it is not well-formed UTF-8";
    if (EscapeControls(name) != name) return "it holds a control character";
    if (auto control = DirectionControlIn(name)) return "it holds a direction control (" + CodePointName(*control) + ")";
    if (name.starts_with(kRecordName)) return "it is the saved record's name";
    if (name.starts_with(kPreferencesName)) return "it is the preferences file's name";
    return {};
}

std::string CacheFileName(std::string_view name) {
    constexpr size_t kLongest = DurableFile::kMaxNameBytes - DurableFile::kTemporarySuffixBytes;
    if (name.size() <= kLongest) return std::string(name);
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char tail[18];
    std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
    // Cut between characters, so that the name stays well-formed text.
    size_t cut = kLongest - (sizeof tail - 1);
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return std::string(name.substr(0, cut)) + tail;
}

std::string_view LastSegment(std::string_view address) {
    const size_t slash = address.rfind('/');
    return slash == std::string_view::npos ? address : address.substr(slash + 1);
}

}  // namespace plimble
