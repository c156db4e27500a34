/*
 * Turns the text of an input script into a list of InputEvents sorted by time. ParseInputScript
 * cuts the text into lines, drops comments and splits what is left into fields, and one LineParser
 * per line then consumes those fields from left to right. The first field that does not fit throws
 * an InputScriptError with file and line, so a script is accepted whole or not at all. Lines and
 * fields are views into the caller's text, which must outlive the parse, while the events own
 * their strings.
 */
#include "runner/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runner/RunFiles.h"
#include "platform/core/Text.h"

namespace plimble {

namespace {

constexpr size_t kMaxQuotedBytes = 40;  // of a bad field quoted in an error, so the error stays one short line
constexpr const char* kVerbList = "tap, doubletap, swipe, drag, hold, touches or close";

// The newline is absent because lines are already cut at it; '\r' counts, so a file with CRLF line
// ends parses the same.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Never returns an empty field, so LineParser can take an empty view to mean that the field is
// missing.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// The whole field must be the number: "1.5s" stops at the "s" and is refused. from_chars also
// accepts "inf" and "nan", which the isfinite test turns away. On failure `value` may have been
// changed already.
bool ParseDouble(std::string_view field, double& value) {
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParseSeconds(std::string_view field, double& value) { return ParseDouble(field, value) && value >= 0; }

// Pixels are single-precision in the engine; a coordinate that does not fit would become infinite.
bool ParseCoordinate(std::string_view field, float& value) {
    // Read as a double first so the range can be tested: 1e39 is a finite double but lies above
    // FLT_MAX (about 3.4e38), so it is refused.
    double d = 0;
    if (!ParseDouble(field, d) || std::fabs(d) > FLT_MAX) return false;
    value = static_cast<float>(d);
    return true;
}

// Holds the file name by reference, so that string must outlive the parser. One object parses one
// line, because next_ only moves forward.
class LineParser {
public:
    LineParser(const std::string& file, size_t line, std::vector<std::string_view> fields)
        : file_(file), line_(line), fields_(std::move(fields)) {}

    // The calls below follow the order of the fields. "4.0 swipe 900 400 500 400 0.2" gives time
    // 4.0, the points (900, 400) and (500, 400), and 0.2 seconds.
    InputEvent Parse() {
        InputEvent e;
        e.line = line_;
        std::string_view time = Next();
        if (!ParseSeconds(time, e.time))
            Fail("expected the event's time in seconds (a number >= 0) first, got " + Quoted(time, kMaxQuotedBytes));
        if (AtEnd()) Fail(std::string("expected a verb after the time: ") + kVerbList);
        // Stored before any point or duration is read, because their error messages start with the
        // verb.
        verbName_ = Next();
        if (verbName_ == "tap" || verbName_ == "doubletap" || verbName_ == "hold") {
            e.verb = verbName_ == "tap" ? InputVerb::Tap : verbName_ == "doubletap" ? InputVerb::DoubleTap : InputVerb::Hold;
            e.points.push_back(Point("a point"));
            if (e.verb == InputVerb::Hold) e.seconds = Seconds();
        } else if (verbName_ == "swipe" || verbName_ == "drag") {
            e.verb = verbName_ == "swipe" ? InputVerb::Swipe : InputVerb::Drag;
            e.points.push_back(Point("a start point"));
            e.points.push_back(Point("an end point"));
            e.seconds = Seconds();
        } else if (verbName_ == "touches") {
            e.verb = InputVerb::Touches;
            // The count tells how many points to read before the duration. In "touches 2 600 300
            // 0.5" the second point takes 0.5 as its X, finds no Y and fails as "point 2 of 2".
            int count = FingerCount();
            for (int i = 1; i <= count; ++i)
                e.points.push_back(Point("point " + std::to_string(i) + " of " + std::to_string(count)));
            e.seconds = Seconds();
        } else if (verbName_ == "close") {
            e.verb = InputVerb::Close;
        } else {
            Fail("unknown verb " + Quoted(verbName_, kMaxQuotedBytes) + "; expected " + kVerbList);
        }
        // Each verb has consumed exactly its own fields by now, so a leftover one means a line
        // that says more than the event can hold.
        if (!AtEnd()) Fail("unexpected " + Quoted(fields_[next_], kMaxQuotedBytes) + " after the " + std::string(verbName_) +
                           " event (a comment starts with #)");
        return e;
    }

private:
    [[nodiscard]] bool AtEnd() const { return next_ >= fields_.size(); }
    // Past the end it returns an empty view and does not advance, so the number parsers refuse a
    // missing field just as they refuse a bad one.
    std::string_view Next() { return AtEnd() ? std::string_view() : fields_[next_++]; }
    [[nodiscard]] std::string Got(std::string_view shown) const {
        return shown.empty() ? "got nothing" : "got " + Quoted(shown, kMaxQuotedBytes);
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw InputScriptError(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Consumes one field for "@path" and two for pixels, but stops after a bad X so that the error
    // quotes only that. A lone "@" has no path and fails too.
    ScriptPoint Point(const std::string& which) {
        size_t first = next_;
        std::string_view x = Next();
        ScriptPoint p;
        if (!x.empty() && x[0] == '@') {
            p.path = std::string(x.substr(1));
            if (!p.path.empty()) return p;
        } else if (ParseCoordinate(x, p.pixels.x)) {
            std::string_view y = Next();
            if (ParseCoordinate(y, p.pixels.y)) return p;
        }
        // Quote the fields this point was read from, as they stand in the line.
        std::string_view shown;
        // With a field left at the start, at least one was consumed, so next_ - 1 is valid. All
        // fields are views into the same line, so the span from the first one's start to the last
        // one's end keeps the spacing between them.
        if (first < fields_.size()) {
            std::string_view last = fields_[next_ - 1];
            shown = std::string_view(fields_[first].data(),
                                     static_cast<size_t>(last.data() + last.size() - fields_[first].data()));
        }
        Fail(std::string(verbName_) + " needs " + which + " (X Y or @path), " + Got(shown));
    }

    double Seconds() {
        std::string_view field = Next();
        double s = 0;
        if (!ParseSeconds(field, s))
            Fail(std::string(verbName_) + " needs its duration in seconds (a number >= 0), " + Got(field));
        return s;
    }

    // "2.0" is refused because ".0" is left over, and a number too large for an int comes back as
    // an error in ec.
    int FingerCount() {
        std::string_view field = Next();
        int n = 0;
        const char* end = field.data() + field.size();
        auto [ptr, ec] = std::from_chars(field.data(), end, n);
        if (field.empty() || ec != std::errc() || ptr != end || n < 1 || n > kMaxScriptFingers)
            Fail("touches needs a finger count from 1 to " + std::to_string(kMaxScriptFingers) + ", " + Got(field));
        return n;
    }

    const std::string& file_;
    size_t line_;
    std::vector<std::string_view> fields_;
    size_t next_ = 0;
    std::string_view verbName_;
};

}  // namespace

InputScript ParseInputScript(std::string_view text, std::string file) {
    InputScript script;
    // Moved before the loop because each LineParser refers to script.file.
    script.file = std::move(file);
    size_t lineNumber = 0;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        // Without a newline, find returns npos and substr takes all the rest, so a last line needs
        // no line end.
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Counted before blank lines are skipped, so that errors give the line an editor shows.
        ++lineNumber;
        // Cut before the fields are split, so an object's path cannot contain "#".
        line = line.substr(0, line.find('#'));
        std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty()) continue;
        script.events.push_back(LineParser(script.file, lineNumber, std::move(fields)).Parse());
    }
    // Must be stable: events with equal times keep the file's order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

// Rethrows a read failure as InputScriptError, so callers have one type to catch for both reading
// and parsing.
InputScript LoadInputScript(const std::string& path) {
    std::string text;
    try {
        text = ReadRunFile(path, "input script");
    } catch (const RunFileError& e) {
        throw InputScriptError(e.what());
    }
    return ParseInputScript(text, path);
}

}  // namespace plimble
