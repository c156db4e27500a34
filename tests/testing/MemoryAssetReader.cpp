/*
 * Looks paths up exactly: an unknown path gives nullopt, an empty file an empty string.
 */
#include "testing/MemoryAssetReader.h"

namespace plimble {

std::optional<std::string> MemoryAssetReader::Read(const std::string& path) {
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace plimble
