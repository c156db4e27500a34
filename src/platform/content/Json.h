#pragma once
// JSON as the engine reads and writes it: key order kept, comments allowed in files read.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace plimble {

using Json = nlohmann::ordered_json;

// Parses JSON with // and /* */ comments. Throws JsonSyntaxError naming "file:line:column".
Json ParseJsonText(std::string_view text, const std::string& fileName);

struct JsonSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A float as the shortest decimal that reads back as the same float (0.1f is written 0.1,
// not 0.100000001490116), so dumps stay readable and byte-identical between runs.
Json FloatToJson(float value);

// The JSON type of a value as a word for error messages ("a number", "a string", ...).
std::string JsonKind(const Json& value);

}  // namespace plimble
