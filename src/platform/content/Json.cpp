#include "platform/content/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/core/Text.h"

namespace plimble {

namespace {

constexpr size_t kShownChars = 40;
constexpr int kShownDepth = 3;

// The largest double that narrows to a finite float: past it, rounding to the nearest float
// gives infinity. Between FLT_MAX and it lie the decimal texts of FLT_MAX itself, such as the
// shortest one, 3.4028235e+38, which the dump writes.
constexpr double kFloatRoundingLimit = 0x1.ffffffp+127;

// A JSON value keeps a number's value, not its text, and the library writes 1e3 back as
// 1000.0. So that an error shows a number as its file gave it, the texts of the numbers just
// read that would be written otherwise are kept here by value, for this thread, a bounded
// few; a number without one is shown as the library writes it.
class NumberTexts {
public:
    static NumberTexts& OfThisThread() {
        thread_local NumberTexts texts;
        return texts;
    }
    void Keep(double value, std::string_view text) {
        if (Json(value).dump() == text) return;
        if (texts_.size() >= kMaxTexts) texts_.clear();
        texts_.try_emplace(Bits(value), CutAtCharacter(text, kMaxTextBytes));
    }
    [[nodiscard]] const std::string* Find(double value) const {
        auto it = texts_.find(Bits(value));
        return it == texts_.end() ? nullptr : &it->second;
    }

private:
    static constexpr size_t kMaxTexts = 4096;
    static constexpr size_t kMaxTextBytes = 64;
    static uint64_t Bits(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    std::unordered_map<uint64_t, std::string> texts_;
};

// The library's own reader into a value, noting the texts of numbers with a fraction or an
// exponent (and of whole numbers too large for 64 bits, which it reads as such).
class TextKeepingReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using json_sax_dom_parser::json_sax_dom_parser;
    bool number_float(double value, const std::string& text) {
        NumberTexts::OfThisThread().Keep(value, text);
        return json_sax_dom_parser::number_float(value, text);
    }
};

// Counts nesting outside strings and comments; the position of the first list or object
// past the limit, or npos.
size_t FirstTooDeep(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // The parser ends a line comment at a carriage return or a NUL as well.
            while (i < text.size() && text[i] != '\n' && text[i] != '\r' && text[i] != '\0') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string Position(std::string_view text, size_t end, const std::string& fileName) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fileName + ":" + std::to_string(line) + ":" + std::to_string(column);
}

void AppendShown(const Json& value, std::string& out, int depth) {
    if (out.size() > kShownChars) return;
    if (!value.is_structured()) {
        const std::string* text = value.is_number_float() ? NumberTexts::OfThisThread().Find(value.get<double>()) : nullptr;
        out += text ? *text : value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool isList = value.is_array();
    out += isList ? '[' : '{';
    if (depth >= kShownDepth && !value.empty()) {
        out += "...";
    } else {
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= kShownChars; ++it) {
            if (!first) out += ',';
            first = false;
            if (!isList) out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
            AppendShown(*it, out, depth + 1);
        }
    }
    out += isList ? ']' : '}';
}

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& fileName) {
    if (size_t at = FirstTooDeep(text); at != std::string_view::npos)
        throw JsonSyntaxError(Position(text, at, fileName),
                              "lists and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    try {
        Json value;
        TextKeepingReader reader(value);
        Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json, /*strict=*/true,
                        /*ignore_comments=*/true);
        return value;
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based offset of the failure.
        size_t end = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // The library's message reads "[json.exception.parse_error.101] parse error at line 2,
        // column 16: syntax error while parsing value - ..."; keep what follows the position.
        auto at = what.find("column ");
        auto cut = at == std::string::npos ? std::string::npos : what.find(": ", at);
        std::string reason = cut == std::string::npos ? what : what.substr(cut + 2);
        throw JsonSyntaxError(Position(text, end, fileName), reason);
    } catch (const Json::exception& e) {
        // Not a syntax error but a value the library cannot hold, such as a number beyond
        // any double ("1E761"); it gives no position.
        std::string what = e.what();
        auto cut = what.find("] ");
        throw JsonSyntaxError(fileName, cut == std::string::npos ? what : what.substr(cut + 2));
    }
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    if (std::abs(value) < 1e15f && value == std::trunc(value)) return Json(static_cast<long long>(value));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *end = '\0';
    const double shortest = std::strtod(buf, nullptr);
    // Read back through a double, the shortest text could in principle round to the float's
    // neighbour; the exact value then stands in, so that every value written reads back.
    if (static_cast<float>(shortest) != value) return Json(static_cast<double>(value));
    return Json(shortest);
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

std::string JsonShown(const Json& value) {
    std::string out;
    AppendShown(value, out, 0);
    if (out.size() <= kShownChars) return out;
    return std::string(CutAtCharacter(out, kShownChars - 3)) + "...";
}

std::string ExpectedMessage(std::string_view what, const Json& got) {
    return "expected " + std::string(what) + ", got " + JsonKind(got) + " " + JsonShown(got);
}

std::optional<float> FloatFromJson(const Json& value, std::string& problem) {
    if (!value.is_number()) {
        problem = ExpectedMessage("a number", value);
        return std::nullopt;
    }
    // Integers of any size fit float's range; a double is checked before it is narrowed,
    // since narrowing one beyond the range is undefined.
    const double d = value.get<double>();
    if (!(std::abs(d) < kFloatRoundingLimit)) {
        problem = "the number " + JsonShown(value) + " is out of range for a float";
        return std::nullopt;
    }
    constexpr float kMax = std::numeric_limits<float>::max();
    if (std::abs(d) > kMax) return d > 0 ? kMax : -kMax;
    return static_cast<float>(d);
}

std::optional<int> IntFromJson(const Json& value, std::string& problem) {
    // 1e3 and 1000.0 are whole numbers too, read or refused by their value.
    if (value.is_number_float() && std::isfinite(value.get<double>()) &&
        value.get<double>() == std::trunc(value.get<double>())) {
        const double d = value.get<double>();
        if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
            return static_cast<int>(d);
        problem = "the number " + JsonShown(value) + " is out of range for a whole number (int32)";
        return std::nullopt;
    }
    if (!value.is_number_integer()) {
        problem = ExpectedMessage("a whole number", value);
        return std::nullopt;
    }
    // An unsigned number past int64 must not be read as a negative one.
    bool fits = value.is_number_unsigned()
                    ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                    : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        problem = "the number " + JsonShown(value) + " is out of range for a whole number (int32)";
        return std::nullopt;
    }
    return static_cast<int>(value.get<int64_t>());
}

}  // namespace plimble
