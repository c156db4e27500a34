/*
 * Reads one asset file into a JSON tree and hands out checked values from it. The constructor
 * reads and parses; a loader then walks down from Root, using Find or Require to reach a key and a
 * typed getter to take its value. Failed checks end in Fail, which throws, so a getter that
 * returns has a value of the right kind.
 */
#include "platform/content/AssetFile.h"

#include "platform/content/Assets.h"

namespace plimble {

AssetFile::AssetFile(Assets& assets, const std::string& relative)
    : assets_(assets), path_(assets.PathOf(relative)) {
    std::string text = assets.ReadText(relative);
    // Bad syntax is rethrown as AssetError, the type ReadText throws too, so a caller catches one
    // type for both.
    try {
        root_ = ParseJsonText(text, path_);
    } catch (const JsonSyntaxError& e) {
        throw AssetError(e.what());
    }
}

void AssetFile::Fail(const std::string& where, const std::string& what) const {
    throw AssetError(path_ + ": " + (where.empty() ? what : where + ": " + what));
}

void AssetFile::Expected(const std::string& what, const Json& got, const std::string& where) const {
    Fail(where, ExpectedMessage(what, got));
}

void AssetFile::ExpectObject(const Json& j, const std::string& where,
                             std::initializer_list<std::string_view> keys) const {
    if (!j.is_object()) Expected("an object", j, where);
    // Stops at the first key outside `keys`, so a misspelt optional key is reported instead of
    // being ignored. With the keys name and speed, "sped" fails and the message lists "name,
    // speed".
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        if (known) continue;
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        Fail(where, "unknown key " + Quoted(it.key()) + " (the keys here are " + list + ")");
    }
}

// The pointer leads into `object` and is good only while that tree lives unchanged.
const Json* AssetFile::Find(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

const Json& AssetFile::Require(const Json& object, std::string_view key, const std::string& where) const {
    const Json* j = Find(object, key);
    if (!j) Fail(where, Quoted(key) + " is required");
    return *j;
}

float AssetFile::Number(const Json& j, const std::string& where) const {
    std::string problem;
    std::optional<float> v = FloatFromJson(j, problem);
    // Fail does not return, so the dereference below is reached only with a value.
    if (!v) Fail(where, problem);
    return *v;
}

int AssetFile::Integer(const Json& j, const std::string& where) const {
    std::string problem;
    std::optional<int> v = IntFromJson(j, problem);
    if (!v) Fail(where, problem);
    return *v;
}

bool AssetFile::Bool(const Json& j, const std::string& where) const {
    if (!j.is_boolean()) Expected("true or false", j, where);
    return j.get<bool>();
}

const std::string& AssetFile::String(const Json& j, const std::string& where) const {
    if (!j.is_string()) Expected("a string", j, where);
    // A reference into `j`, not a copy; the caller must not keep it longer than the document.
    return j.get_ref<const std::string&>();
}

const Json& AssetFile::List(const Json& j, const std::string& where) const {
    if (!j.is_array()) Expected("a list", j, where);
    return j;
}

Vector3 AssetFile::Vector(const Json& j, const std::string& where, float defaultZ) const {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) Expected("[x, y] or [x, y, z]", j, where);
    // With defaultZ 5, [1, 2] gives (1, 2, 5), while [1, 2, 3] gives (1, 2, 3).
    return {Number(j[0], where), Number(j[1], where), j.size() == 3 ? Number(j[2], where) : defaultZ};
}

Color AssetFile::ColorValue(const Json& j, const std::string& where) const {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Expected("[r, g, b] or [r, g, b, a]", j, where);
    return {Number(j[0], where), Number(j[1], where), Number(j[2], where), j.size() == 4 ? Number(j[3], where) : 1.0f};
}

}  // namespace plimble
