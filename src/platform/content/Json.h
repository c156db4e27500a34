#pragma once
// JSON as the engine reads and writes it: key order kept, comments allowed in files read.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace plimble {

using Json = nlohmann::ordered_json;

// Deepest nesting of lists and objects a file may have. Deeper text is refused as it is read,
// so that nothing that walks a value (copying, comparing, writing) can run out of stack.
constexpr int kMaxJsonDepth = 4096;

// Parses JSON with // and /* */ comments. Throws JsonSyntaxError naming "file:line:column".
Json ParseJsonText(std::string_view text, const std::string& fileName);

// The message quotes the text where reading stopped, which helps whoever writes the game's
// files; `where` alone ("file:line:column", or the file) is for a file whose content an error
// line must not show, such as one of the player's own.
struct JsonSyntaxError : std::runtime_error {
    JsonSyntaxError(const std::string& at, const std::string& reason) : std::runtime_error(at + ": " + reason), where(at) {}
    std::string where;
};

// A float as the shortest decimal that reads back as the same float (0.1f is written 0.1,
// not 0.100000001490116), so dumps stay readable and byte-identical between runs.
Json FloatToJson(float value);

// The JSON type of a value as a word for error messages ("a number", "a string", ...).
std::string JsonKind(const Json& value);

// A value as an error message shows it: its JSON text, cut short after a few dozen
// characters (and after a few levels of nesting), with a number just read from a file
// written as the file gave it (1e3, not 1000.0).
std::string JsonShown(const Json& value);

// "expected <what>, got <kind> <value>", the wording of every wrong-kind error of a file.
std::string ExpectedMessage(std::string_view what, const Json& got);

// The one check of numbers read from files (scenes, templates, animations, sounds, settings),
// against the type they are read into: a float must be finite and round to a finite float
// (1e39 is refused, not read as infinity; 3.4028235e+38, as FloatToJson writes the largest
// float, reads as it), an int whole (2, 2.0 or 2e0) and within int32. Each returns the value,
// or nothing with `problem` set to a message that shows the number as the file gave it:
// "expected a whole number, got a string \"x\"", "the number 1e39 is out of range for a float".
std::optional<float> FloatFromJson(const Json& value, std::string& problem);
std::optional<int> IntFromJson(const Json& value, std::string& problem);

}  // namespace plimble
