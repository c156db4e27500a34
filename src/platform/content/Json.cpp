#include "platform/content/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace plimble {

Json ParseJsonText(std::string_view text, const std::string& fileName) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based offset of the failure; turn it into line and column.
        size_t line = 1, column = 1;
        size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // The library's message reads "[json.exception.parse_error.101] parse error at line 2,
        // column 16: syntax error while parsing value - ..."; keep what follows the position.
        auto at = what.find("column ");
        auto cut = at == std::string::npos ? std::string::npos : what.find(": ", at);
        std::string reason = cut == std::string::npos ? what : what.substr(cut + 2);
        throw JsonSyntaxError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                              ": " + reason);
    } catch (const Json::exception& e) {
        // Not a syntax error but a value the library cannot hold, such as a number beyond
        // any double ("1E761"); it gives no position.
        std::string what = e.what();
        auto cut = what.find("] ");
        throw JsonSyntaxError(fileName + ": " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    if (std::abs(value) < 1e15f && value == std::trunc(value)) return Json(static_cast<long long>(value));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *end = '\0';
    return Json(std::strtod(buf, nullptr));
}

std::string JsonKind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

}  // namespace plimble
