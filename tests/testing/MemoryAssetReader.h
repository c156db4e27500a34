#pragma once
// A test double: asset files held in memory by path, for tests and fuzz targets that want an
// asset in one line.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/AssetReader.h"

namespace plimble {

class MemoryAssetReader final : public AssetReader {
public:
    std::map<std::string, std::string> files;
    std::optional<std::string> Read(const std::string& path) override;
    std::vector<std::string> List(const std::string&) override { return {}; }
};

}  // namespace plimble
