/*
 * Turns names relative to the assets root into paths and passes them to the reader, raising
 * AssetError when a text cannot be read.
 */
#include "platform/content/Assets.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace plimble {

Assets::Assets(std::string root, std::shared_ptr<AssetReader> reader)
    : root_(std::move(root)), reader_(std::move(reader)) {}

std::string Assets::PathOf(const std::string& relative) const { return root_ + "/" + relative; }

std::string Assets::ReadText(const std::string& relative) const {
    auto text = reader_->Read(PathOf(relative));
    if (!text) throw AssetError(CannotBeRead(*reader_, PathOf(relative)));
    return *text;
}

std::string Assets::NameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "the name is an absolute path";
    if (name.find('\\') != std::string_view::npos) return "the name holds a backslash";
    if (EscapeControls(name) != name) return "the name holds a control character";
    // Checks whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes. The end is capped at the name's size, since adding 1 to npos would wrap to 0 and
    // loop forever.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return "the name holds \"..\", which leads out of its folder";
        start = end + 1;
    }
    return {};
}

std::vector<std::string> Assets::List(const std::string& folder) const { return reader_->List(PathOf(folder)); }

}  // namespace plimble
