#pragma once
// Reads an MS-NRBF stream that holds one object, as a .NET-compatible binary formatter
// writes it, and gives the root object's class name and the values of the members asked
// for. Every record type of a single-object stream is understood, so members of any type,
// anywhere, and the objects they refer to are read past; only the asked-for members are
// kept.
//
// Outside input: the reader is bounded. It checks every length against what is left,
// limits nesting, class and member descriptions and the work done per byte of input, and
// copies nothing but the asked-for values, so that its memory stays within a few times the
// input's size. A malformed, truncated or hostile stream throws NrbfError; nothing it
// holds can crash, hang or exhaust memory.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plimble {

// A member value of the root object, in the kinds that a plain record's reader tells apart.
struct NrbfValue {
    enum class Kind { Int32, Boolean, String, Null, Other };
    Kind kind = Kind::Null;
    int32_t int32 = 0;
    bool boolean = false;
    // Kind::String, whether inline or reached through a member reference: valid UTF-8
    // (ill-formed sequences of the stream read as U+FFFD, as the format's own readers do).
    std::string text;
    // Kind::Other: what the member holds, for messages ("an Int64", "an object").
    std::string what;
};

struct NrbfRoot {
    std::string className;  // as stored, with its namespace if any; valid UTF-8
    // One entry for each member name asked for, in that order; empty where the class lacks it.
    std::vector<std::optional<NrbfValue>> members;
};

class NrbfReader {
public:
    NrbfReader() = delete;

    // Reads the whole stream, from its header to its message end, and returns the root
    // object (which must be a class) with the named members. Bytes after the message end
    // are ignored, as the format's own readers do. Throws NrbfError.
    [[nodiscard]] static NrbfRoot ReadRoot(std::span<const uint8_t> bytes,
                                           std::span<const std::string_view> memberNames);
};

}  // namespace plimble
