#pragma once
// A fresh folder of its own under the system's temporary folder ($TMPDIR, else /tmp), or
// under another parent, removed with all it holds when it goes. Its name is unique, so tests
// running side by side, or again after a crash, never meet each other's files.
//
//   ScratchFolder scratch;
//   options.dataDir = scratch.Path("data");
//   std::ofstream(scratch.Folder() / "input.txt") << script;

#include <filesystem>
#include <string>

namespace plimble::testing {

class ScratchFolder {
public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit ScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    // `name` inside the folder (nothing is made there).
    [[nodiscard]] std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
    std::string path_;
};

}  // namespace plimble::testing
