#include "platform/services/Settings.h"

#include <cmath>
#include <limits>

namespace plimble {

namespace {

Json ParseObject(const std::string& text, const std::string& fileName) {
    Json parsed;
    try {
        parsed = ParseJsonText(text, fileName);
    } catch (const JsonSyntaxError& e) {
        throw SettingsError(e.what());
    }
    if (!parsed.is_object())
        throw SettingsError(fileName + ": settings must be one JSON object, not " + JsonKind(parsed));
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
        if (!values.contains(name)) {
            warnings.push_back("settings: unknown key \"" + key + "\" in " + fileName + " is ignored");
            continue;
        }
        Json& known = values[name];
        RequireKind(known, given, key, fileName);
        if (known.is_object()) {
            Merge(known, given, key + ".", fileName, warnings);
            continue;
        }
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
        Merge(values, overrides, "", overrideName, found);
        warnings.insert(warnings.end(), found.begin(), found.end());
    }
    return Settings(std::move(values));
}

namespace {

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
    return Require(values_, key, &Json::is_number, "a number").get<float>();
}

int Settings::GetInt(const std::string& key) const {
    double value = Require(values_, key, &Json::is_number, "a number").get<double>();
    constexpr double kLowest = std::numeric_limits<int>::lowest();
    constexpr double kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(std::fmin(std::fmax(value, kLowest), kHighest)));
}

bool Settings::GetBool(const std::string& key) const {
    return Require(values_, key, &Json::is_boolean, "a boolean").get<bool>();
}

std::vector<std::string> Settings::GetStrings(const std::string& key) const {
    const Json& list = Require(values_, key, &Json::is_array, "a list");
    std::vector<std::string> strings;
    for (const Json& item : list) {
        if (!item.is_string())
            throw SettingsError("settings: key \"" + key + "\" holds " + JsonKind(item) + ", not only strings");
        strings.push_back(item.get<std::string>());
    }
    return strings;
}

}  // namespace plimble
