#include "ads/PictureName.h"

namespace plimble {

namespace {
// The saved record, its temporary copies and its kept damaged copies all start so.
constexpr std::string_view kRecordName = "savedGame.dat";
}  // namespace

std::string PictureNameProblem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    for (const char c : name) {
        if (c == '/' || c == '\\') return "it holds a path separator";
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "it holds a control character";
    }
    if (name.starts_with(kRecordName)) return "it is the saved record's name";
    return {};
}

std::string_view LastSegment(std::string_view address) {
    const size_t slash = address.rfind('/');
    return slash == std::string_view::npos ? address : address.substr(slash + 1);
}

}  // namespace plimble
