#pragma once
// The persistent data folder: where the saved record and the image cache live. The desktop
// front end takes it from the system (or --data-dir); tests point it at a scratch folder.

#include <string>

namespace plimble {

class DataFolder {
public:
    explicit DataFolder(std::string path = {}) : path_(std::move(path)) {}
    // Without a trailing "/".
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace plimble
