#pragma once
// What a field needs while it is read from a scene file or template: where it stands (for
// errors), the objects of the file by path, the assets, and a list of references to resolve
// once every object of the file exists (so the order of objects in a file never matters).

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/Json.h"

namespace plimble {

class Assets;
class SceneObject;

// One line that names the file, the object path and the field: what went wrong and where.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    LoadContext(std::string file, Assets& assets) : file_(std::move(file)), assets_(assets) {}

    [[nodiscard]] Assets& GetAssets() const { return assets_; }
    [[nodiscard]] const std::string& File() const { return file_; }

    // Where reading stands; Fail() names it.
    void SetObject(std::string path) { objectPath_ = std::move(path); component_.clear(); field_.clear(); }
    void SetComponent(std::string type) { component_ = std::move(type); field_.clear(); }
    void SetField(std::string field) { field_ = std::move(field); }
    [[nodiscard]] std::string Location() const;
    [[noreturn]] void Fail(const std::string& what) const;

    // Objects of the file by their path from the file's top level ("Bus/Mary").
    // A second object at the same path makes the path ambiguous: references to it fail.
    void AddObject(const std::string& path, SceneObject& object);
    // The object at the path, or Fail() saying why there is none.
    SceneObject& RequireObject(const std::string& path) const;

    // Runs after every object of the file exists; the location at the time of the call is
    // restored for the resolution's errors.
    void Defer(std::function<void(LoadContext&)> resolve);
    void ResolveDeferred();

private:
    struct Deferred {
        std::string objectPath, component, field;
        std::function<void(LoadContext&)> resolve;
    };
    std::string file_;
    Assets& assets_;
    std::string objectPath_, component_, field_;
    std::map<std::string, SceneObject*> objects_;
    std::vector<Deferred> deferred_;
};

}  // namespace plimble
