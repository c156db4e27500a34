/*
 * Reads whole files and lists folders through the standard library, reporting failure as an empty
 * result instead of a reason. WhyUnreadable is asked afterwards and examines the path afresh, so
 * its answer describes the file as it is then.
 */
#include "platform/content/AssetReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plimble {

std::optional<std::string> FileAssetReader::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AssetReader::WhyUnreadable(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before the error code, which may also be set for a missing file.
    if (status.type() == std::filesystem::file_type::not_found) return "no such file";
    if (ec) return ec.message();
    if (std::filesystem::is_directory(status)) return "it is a folder";
    if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
    // Cleared so that an earlier failure's code is not reported as this one's.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno != 0 ? std::strerror(errno) : "it does not open";
    return "it could not be read whole";
}

std::string CannotBeRead(AssetReader& reader, const std::string& path) {
    return path + ": cannot be read (" + reader.WhyUnreadable(path) + ")";
}

std::vector<std::string> FileAssetReader::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace plimble
