#pragma once
// The game's assets by name: templates, sprites, sound clips, animation clips and
// controllers. Each kind is a type with
//     static constexpr const char* kKind;    // "sprite", for error messages
//     static std::shared_ptr<const T> Load(Assets&, const std::string& name);
// and is loaded once, on first use, then shared. A missing or malformed asset throws
// AssetError naming the file; scene loading turns that into an error naming the field.
// A name is a path below its kind's folder ("rhymes/lamb"), and names come from scene files:
// one that could lead out of that folder is refused before any file is opened (NameProblem).

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/AssetReader.h"

namespace plimble {

struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    // `root` is the assets folder (holding scenes/, templates/, art/, anim/, audio/).
    Assets(std::string root, std::shared_ptr<AssetReader> reader);

    [[nodiscard]] const std::string& Root() const { return root_; }
    [[nodiscard]] AssetReader& Reader() const { return *reader_; }
    // root + "/" + relative
    [[nodiscard]] std::string PathOf(const std::string& relative) const;
    // Reads a file below the root; throws AssetError when it cannot be read.
    [[nodiscard]] std::string ReadText(const std::string& relative) const;
    // File names (not paths) in a folder below the root, sorted.
    [[nodiscard]] std::vector<std::string> List(const std::string& folder) const;

    // Why `name` cannot name an asset file, or "" when it can: it is empty, starts with "/",
    // holds a ".." part, a backslash or a control character (NUL included).
    [[nodiscard]] static std::string NameProblem(std::string_view name);

    template <class T>
    std::shared_ptr<const T> Get(const std::string& name) {
        auto key = std::make_pair(std::type_index(typeid(T)), name);
        if (auto it = cache_.find(key); it != cache_.end())
            return std::any_cast<std::shared_ptr<const T>>(it->second);
        if (std::string problem = NameProblem(name); !problem.empty()) throw AssetError(problem);
        std::shared_ptr<const T> loaded = T::Load(*this, name);
        cache_[key] = loaded;
        return loaded;
    }
    // Adds an asset made at run time (a downloaded picture turned into a sprite, a test's).
    template <class T>
    void Put(const std::string& name, std::shared_ptr<const T> asset) {
        cache_[std::make_pair(std::type_index(typeid(T)), name)] = std::move(asset);
    }

private:
    std::string root_;
    std::shared_ptr<AssetReader> reader_;
    std::map<std::pair<std::type_index, std::string>, std::any> cache_;
};

}  // namespace plimble
