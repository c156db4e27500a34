#pragma once
// Text from outside made safe for the rest of the game: the log, error messages, the state
// dump's JSON and addresses all need well-formed UTF-8 on one line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plimble {

// The length of the well-formed UTF-8 sequence starting at `at` (1 for ASCII), or 0 when it
// is ill-formed (a stray byte, a truncated or overlong sequence, an encoded surrogate, a code
// point past U+10FFFF); `prefix` is then the count of bytes that began it validly (at least 1).
[[nodiscard]] size_t Utf8SequenceLength(std::string_view text, size_t at, size_t& prefix);

// The text with each ill-formed UTF-8 sequence replaced by U+FFFD, one replacement for each
// maximal ill-formed part, the way UTF-8 decoders commonly do.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

// The text with every control character written out, so that it stays on one line: a line
// break as \n, a carriage return as \r, a tab as \t, any other C0 control and DEL as \xHH,
// a C1 control as \u0080 to \u009F. Everything else is kept as it is.
[[nodiscard]] std::string EscapeControls(std::string_view text);

// The first bidirectional control in `text` (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069), or nothing. Such a character reorders what follows it on the screen, so a
// name or an address holding one can be shown as another ("gpj.exe" read backwards).
[[nodiscard]] std::optional<char32_t> DirectionControlIn(std::string_view text);

// "U+202E": a code point as messages name it.
[[nodiscard]] std::string CodePointName(char32_t codePoint);

// The longest start of `text` of at most `maxBytes` bytes that does not split a UTF-8 sequence.
[[nodiscard]] std::string_view CutAtCharacter(std::string_view text, size_t maxBytes);

constexpr size_t kQuotedBytes = 120;  // of outside text quoted in a message, so the message stays short

// Outside text for a one-line message: in double quotes, cut after `maxBytes` bytes with
// "..." before the closing quote, with control characters escaped as EscapeControls does and
// a double quote or backslash inside as \x22 or \x5c, so the quoted part cannot be misread.
[[nodiscard]] std::string Quoted(std::string_view text, size_t maxBytes = kQuotedBytes);

}  // namespace plimble
