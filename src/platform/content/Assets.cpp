#include "platform/content/Assets.h"

namespace plimble {

Assets::Assets(std::string root, std::shared_ptr<AssetReader> reader)
    : root_(std::move(root)), reader_(std::move(reader)) {}

std::string Assets::PathOf(const std::string& relative) const { return root_ + "/" + relative; }

std::string Assets::ReadText(const std::string& relative) const {
    auto text = reader_->Read(PathOf(relative));
    if (!text) throw AssetError(CannotBeRead(*reader_, PathOf(relative)));
    return *text;
}

std::vector<std::string> Assets::List(const std::string& folder) const { return reader_->List(PathOf(folder)); }

}  // namespace plimble
