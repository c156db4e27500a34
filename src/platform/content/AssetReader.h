#pragma once
// Reads the game's packaged files. The desktop reads plain files; an Android package reads
// them from inside the package, so nothing outside the front end opens asset files itself.

#include <optional>
#include <string>
#include <vector>

namespace plimble {

class AssetReader {
public:
    virtual ~AssetReader() = default;
    // The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    // File names in a folder, sorted; empty when there is no such folder.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    // Why Read gives nothing for `path`: "no such file", "it is a folder", the system's reason.
    // Plain files by default; a reader of a package may know better.
    [[nodiscard]] virtual std::string WhyUnreadable(const std::string& path);
};

// "PATH: cannot be read (WHY)".
[[nodiscard]] std::string CannotBeRead(AssetReader& reader, const std::string& path);

// Plain files through the C++ standard library.
class FileAssetReader final : public AssetReader {
public:
    std::optional<std::string> Read(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
};

}  // namespace plimble
