#pragma once
// The game's settings: one JSON object in assets/settings.json, overridden key by key by the
// file given with --settings. The base file is also the list of known keys and their types:
// an override key that the base does not have is reported in one warning and ignored, and an
// override value of another type is an error. Numbers of every kind are one type. A nested
// object is overridden key by key the same way (keys named "outer.inner" in messages); a
// list is replaced whole, and its items must have the kind of the base list's first item.
// Every number of either file must be within float's range, or the load stops.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/Json.h"

namespace plimble {

struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    Settings() = default;
    explicit Settings(Json values) : values_(std::move(values)) {}

    // Throws SettingsError naming the file (and line, for a syntax error). Warnings about
    // unknown keys are appended to `warnings`.
    static Settings Load(const std::string& baseText, const std::string& baseName, const std::string* overrideText,
                         const std::string& overrideName, std::vector<std::string>& warnings);

    [[nodiscard]] bool Has(const std::string& key) const { return values_.contains(key); }
    // Typed reads; a missing key or another type is a programmer error and throws
    // SettingsError. GetInt rounds a number with a fraction to the nearest whole number and
    // throws when that is outside int32.
    [[nodiscard]] std::string GetString(const std::string& key) const;
    [[nodiscard]] float GetFloat(const std::string& key) const;
    [[nodiscard]] int GetInt(const std::string& key) const;
    [[nodiscard]] bool GetBool(const std::string& key) const;
    [[nodiscard]] std::vector<std::string> GetStrings(const std::string& key) const;
    [[nodiscard]] const Json& Values() const { return values_; }
    // The value as the file gave it, for messages ("1.0000001", not the float's "1.000000").
    [[nodiscard]] std::string Shown(const std::string& key) const;
    void Set(const std::string& key, Json value) { values_[key] = std::move(value); }

private:
    Json values_ = Json::object();
};

}  // namespace plimble
