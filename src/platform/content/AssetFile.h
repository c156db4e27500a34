#pragma once
// One JSON asset file being read (an animation clip, a controller, a sound clip): the parsed
// document, and checks that throw AssetError naming the file and the item being read, so a
// mistyped file says where to look: "<file>: state \"walk\": speed: expected a number, got ...".

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Text.h"
#include "platform/content/Json.h"

namespace plimble {

class Assets;

class AssetFile {
public:
    // Reads and parses `relative` below the assets root (comments allowed); throws AssetError.
    AssetFile(Assets& assets, const std::string& relative);

    [[nodiscard]] const Json& Root() const { return root_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] Assets& GetAssets() const { return assets_; }

    // Throws "<file>: <where>: <what>" ("<file>: <what>" when `where` is empty).
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

    // `j` must be an object whose keys are among `keys`.
    void ExpectObject(const Json& j, const std::string& where, std::initializer_list<std::string_view> keys) const;
    // `object[key]`, or null when the key is absent.
    [[nodiscard]] static const Json* Find(const Json& object, std::string_view key);
    // `object[key]`, failing when it is absent.
    [[nodiscard]] const Json& Require(const Json& object, std::string_view key, const std::string& where) const;

    [[nodiscard]] float Number(const Json& j, const std::string& where) const;  // finite
    [[nodiscard]] int Integer(const Json& j, const std::string& where) const;
    [[nodiscard]] bool Bool(const Json& j, const std::string& where) const;
    [[nodiscard]] const std::string& String(const Json& j, const std::string& where) const;
    // `j` itself, once it is checked to be a list.
    const Json& List(const Json& j, const std::string& where) const;
    // [x, y] (z = `defaultZ`) or [x, y, z].
    [[nodiscard]] Vector3 Vector(const Json& j, const std::string& where, float defaultZ) const;
    // [r, g, b] (opaque) or [r, g, b, a].
    [[nodiscard]] Color ColorValue(const Json& j, const std::string& where) const;

    // "expected <what>, got <kind> <value>".
    [[noreturn]] void Expected(const std::string& what, const Json& got, const std::string& where) const;

private:
    Assets& assets_;
    std::string path_;
    Json root_;
};

}  // namespace plimble
