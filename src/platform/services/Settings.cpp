/*
 * Turns a base JSON text and an optional override into one set of settings, then hands out values
 * by type. Both texts pass the same syntax, object and number-range checks before the override is
 * merged into the base. The base decides which keys exist and what kind each one has. The typed
 * getters check key and kind again on each call and report trouble as SettingsError.
 */
#include "platform/services/Settings.h"

#include "platform/core/Text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace plimble {

namespace {

// Every number, however deep, within float's range: the widest type a setting is read as.
void RequireFloatRange(const Json& values, const std::string& fileName) {
    // An explicit stack instead of recursion, so deep nesting uses heap and not call stack. Each
    // entry carries its path for the error text: the 5 in {"a":{"b":[4,5]}} is "a.b[1]".
    std::vector<std::pair<const Json*, std::string>> pending{{&values, ""}};
    while (!pending.empty()) {
        auto [value, key] = std::move(pending.back());
        pending.pop_back();
        if (value->is_object()) {
            for (const auto& [name, item] : value->items())
                pending.emplace_back(&item, key.empty() ? name : key + "." + name);
        } else if (value->is_array()) {
            for (size_t i = 0; i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], key + "[" + std::to_string(i) + "]");
        } else if (value->is_number()) {
            std::string problem;
            if (!FloatFromJson(*value, problem))
                throw SettingsError(fileName + ": key " + Quoted(key) + ": " + problem);
        }
    }
}

Json ParseObject(const std::string& text, const std::string& fileName) {
    Json parsed;
    try {
        parsed = ParseJsonText(text, fileName);
    } catch (const JsonSyntaxError& e) {
        // Syntax errors become SettingsError too, so callers of Load have one type to catch for
        // bad text.
        throw SettingsError(e.what());
    }
    if (!parsed.is_object())
        throw SettingsError(fileName + ": settings must be one JSON object, not " + JsonKind(parsed));
    RequireFloatRange(parsed, fileName);
    return parsed;
}

void RequireKind(const Json& known, const Json& given, const std::string& key, const std::string& fileName) {
    if (JsonKind(known) != JsonKind(given))
        throw SettingsError(fileName + ": key \"" + key + "\" must be " + JsonKind(known));
}

// Writes `overrides` into `values` key by key; `prefix` names the enclosing keys.
void Merge(Json& values, const Json& overrides, const std::string& prefix, const std::string& fileName,
           std::vector<std::string>& warnings) {
    for (const auto& [name, given] : overrides.items()) {
        std::string key = prefix + name;
        // Tested before values[name] below, which would insert a null for a missing key.
        if (!values.contains(name)) {
            warnings.push_back("settings: unknown key \"" + key + "\" in " + fileName + " is ignored");
            continue;
        }
        Json& known = values[name];
        RequireKind(known, given, key, fileName);
        if (known.is_object()) {
            // Objects merge member by member, so base members the override leaves out keep their
            // values. Recursion goes no deeper than the base is nested.
            Merge(known, given, key + ".", fileName, warnings);
            continue;
        }
        // A list is replaced whole, not merged: [1,2,3] overridden by [9] becomes [9]. The base's
        // first element sets the kind for every new one; an empty base list gives nothing to
        // compare with, so its replacement's elements go unchecked.
        if (known.is_array() && !known.empty())
            for (size_t i = 0; i < given.size(); ++i)
                RequireKind(known.front(), given[i], key + "[" + std::to_string(i) + "]", fileName);
        known = given;
    }
}

}  // namespace

Settings Settings::Load(const std::string& baseText, const std::string& baseName, const std::string* overrideText,
                        const std::string& overrideName, std::vector<std::string>& warnings) {
    Json values = ParseObject(baseText, baseName);
    if (overrideText) {
        Json overrides = ParseObject(*overrideText, overrideName);
        // Warnings wait until the whole override is accepted: a failed load reports its error only.
        std::vector<std::string> found;
        // May throw with `values` half merged, which does no harm because it is local to this
        // call.
        Merge(values, overrides, "", overrideName, found);
        warnings.insert(warnings.end(), found.begin(), found.end());
    }
    return Settings(std::move(values));
}

namespace {

// Shared by the typed getters; the result refers into `values`, so it must not outlive it. Only
// top-level keys are found: the dotted paths in error texts are not split here.
const Json& Require(const Json& values, const std::string& key, bool (Json::*isKind)() const noexcept,
                    const char* kind) {
    auto it = values.find(key);
    if (it == values.end())
        throw SettingsError("settings: no key \"" + key + "\"; add it to assets/settings.json");
    if (!((*it).*isKind)())
        throw SettingsError("settings: key \"" + key + "\" is " + JsonKind(*it) + ", not " + kind);
    return *it;
}

}  // namespace

std::string Settings::GetString(const std::string& key) const {
    return Require(values_, key, &Json::is_string, "a string").get<std::string>();
}

float Settings::GetFloat(const std::string& key) const {
    const Json& value = Require(values_, key, &Json::is_number, "a number");
    std::string problem;
    // The same conversion that checks the numbers in Load.
    std::optional<float> v = FloatFromJson(value, problem);
    if (!v) throw SettingsError("settings: key " + Quoted(key) + ": " + problem);
    return *v;
}

int Settings::GetInt(const std::string& key) const {
    const Json& value = Require(values_, key, &Json::is_number, "a number");
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    double rounded = std::round(value.get<double>());
    // Checked after rounding and before the cast, which is undefined outside int's range:
    // 2147483647.4 passes, 2147483647.5 does not. Written as a negated test so that NaN fails as
    // well.
    if (!(rounded >= std::numeric_limits<int>::lowest() && rounded <= std::numeric_limits<int>::max()))
        throw SettingsError("settings: key " + Quoted(key) + ": the number " + JsonShown(value) +
                            " is out of range for a whole number (int32)");
    return static_cast<int>(rounded);
}

// Unlike the typed getters, accepts any kind and gives an empty string for a missing key instead
// of throwing.
std::string Settings::Shown(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : JsonShown(*it);
}

bool Settings::GetBool(const std::string& key) const {
    return Require(values_, key, &Json::is_boolean, "a boolean").get<bool>();
}

std::vector<std::string> Settings::GetStrings(const std::string& key) const {
    const Json& list = Require(values_, key, &Json::is_array, "a list");
    std::vector<std::string> strings;
    // One element that is not a string fails the whole call; an empty list gives an empty vector.
    for (const Json& item : list) {
        if (!item.is_string())
            throw SettingsError("settings: key \"" + key + "\" holds " + JsonKind(item) + ", not only strings");
        strings.push_back(item.get<std::string>());
    }
    return strings;
}

}  // namespace plimble
