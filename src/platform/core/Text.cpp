/*
 * Checks, repairs, escapes and shortens text byte by byte. ValidUtf8 walks its input with
 * Utf8SequenceLength and replaces what that refuses. Escape does the work of both EscapeControls
 * and Quoted, which first shortens the text with CutAtCharacter. Escaping, cutting and searching
 * do not validate: ill-formed bytes pass through them, so ValidUtf8 has to run as well where the
 * result must be well-formed.
 */
#include "platform/core/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace plimble {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The cast matters where char is signed: there 0xE2 would read as -30 and fail the comparisons
// with byte values.
uint8_t ByteAt(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool IsC0OrDel(uint8_t b) { return b < 0x20 || b == 0x7F; }

// U+0080 to U+009F, encoded as C2 80 to C2 9F.
bool IsC1At(std::string_view s, size_t i) {
    return ByteAt(s, i) == 0xC2 && i + 1 < s.size() && ByteAt(s, i + 1) >= 0x80 && ByteAt(s, i + 1) <= 0x9F;
}

void AppendEscaped(std::string& out, uint8_t b) {
    switch (b) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", b);
    out += buf;
}

// Escapes controls, and also the bytes in `extra`, into `out`.
void Escape(std::string& out, std::string_view text, std::string_view extra) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t b = ByteAt(text, i);
        if (IsC0OrDel(b) || extra.find(static_cast<char>(b)) != std::string_view::npos) {
            AppendEscaped(out, b);
        } else if (IsC1At(text, i)) {
            char buf[8];
            // After the lead byte C2 the second byte equals the code point: C2 85 is U+0085. The
            // extra step below then passes over it.
            std::snprintf(buf, sizeof buf, "\\u%04x", ByteAt(text, i + 1));
            out += buf;
            ++i;
        } else {
            out += static_cast<char>(b);
        }
    }
}

}  // namespace

size_t Utf8SequenceLength(std::string_view s, size_t at, size_t& prefix) {
    uint8_t lead = ByteAt(s, at);
    prefix = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= s.size()) return 0;
        uint8_t b = ByteAt(s, at + i);
        bool fits = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!fits) return 0;
        // Counts the bytes accepted so far: E2 82 41 fails at its third byte with prefix 2, so
        // ValidUtf8 writes one U+FFFD and goes on at 41, an "A".
        prefix = i + 1;
    }
    return length;
}

std::string ValidUtf8(std::string_view text) {
    bool isAscii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (isAscii) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t prefix = 0;
        size_t length = Utf8SequenceLength(text, at, prefix);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            out.append(kReplacement);
            // The prefix is at least 1, so the loop ends on any input. The surrogate ED A0 80
            // gives three replacements: ED refuses A0, then A0 and 80 are stray bytes.
            at += prefix;
        }
    }
    return out;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Escape(out, text, "");
    return out;
}

std::optional<char32_t> DirectionControlIn(std::string_view text) {
    // Trying every offset works without decoding, because in well-formed text D8 and E2 occur only
    // as lead bytes.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const uint8_t lead = ByteAt(text, i), second = ByteAt(text, i + 1);
        if (lead == 0xD8 && second == 0x9C) return U'\u061C';
        if (i + 2 >= text.size() || lead != 0xE2) continue;
        const uint8_t third = ByteAt(text, i + 2);
        const bool isMark = second == 0x80 && (third == 0x8E || third == 0x8F);       // U+200E, U+200F
        const bool isEmbedding = second == 0x80 && third >= 0xAA && third <= 0xAE;  // U+202A to U+202E
        const bool isIsolate = second == 0x81 && third >= 0xA6 && third <= 0xA9;    // U+2066 to U+2069
        if (isMark || isEmbedding || isIsolate)
            return static_cast<char32_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    return std::nullopt;
}

std::string CodePointName(char32_t codePoint) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(codePoint));
    return buf;
}

std::string_view CutAtCharacter(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The byte at `n` is the first one left out, in range because the text is longer than the
    // limit. While it continues a sequence the cut moves back: 61 C3 A9 cut at 2 leaves only 61.
    size_t n = maxBytes;
    while (n > 0 && (ByteAt(text, n) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

std::string Quoted(std::string_view text, size_t maxBytes) {
    // The limit counts bytes before escaping, so the result can be longer: one control byte
    // becomes up to four characters.
    std::string_view shown = CutAtCharacter(text, maxBytes);
    std::string out = "\"";
    Escape(out, shown, "\"\\");
    out += shown.size() < text.size() ? "...\"" : "\"";
    return out;
}

}  // namespace plimble
