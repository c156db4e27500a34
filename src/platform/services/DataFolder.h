#pragma once
// The persistent data folder: where the saved record and the image cache live. The desktop
// front end takes it from the system (or --data-dir); tests point it at a scratch folder.

#include <set>
#include <string>

namespace plimble {

class DataFolder {
public:
    explicit DataFolder(std::string path = {}) : path_(std::move(path)) {}
    // Without a trailing "/".
    [[nodiscard]] const std::string& Path() const { return path_; }

    // A file of the folder that no save may replace while the game runs: a damaged record
    // that could not be set aside stays where it is, so that it can still be rescued.
    void Protect(const std::string& name) { protected_.insert(name); }
    void Unprotect(const std::string& name) { protected_.erase(name); }
    [[nodiscard]] bool IsProtected(const std::string& name) const { return protected_.contains(name); }

private:
    std::string path_;
    std::set<std::string> protected_;
};

}  // namespace plimble
