#pragma once
// Text from outside made safe for the rest of the game: the log, the state dump's JSON and
// addresses all need well-formed UTF-8.

#include <string>
#include <string_view>

namespace plimble {

// The text with each ill-formed UTF-8 sequence (a stray byte, a truncated or overlong
// sequence, an encoded surrogate, a code point past U+10FFFF) replaced by U+FFFD, one
// replacement for each maximal ill-formed part, the way UTF-8 decoders commonly do.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

}  // namespace plimble
