#pragma once
// Writes an MS-NRBF stream of one object: a class of Int32, Boolean and String members,
// laid out as a .NET-compatible binary formatter lays it out, so that such a formatter reads
// it back. The root is object 1, its library object 2, and strings are numbered from 3 in
// member order; a string equal to an earlier member's is written as a reference to that one,
// as the formatter does for a string object that two members share.
//
// The writer keeps views: the names and texts given must outlive Bytes().

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/nrbf/NrbfFormat.h"

namespace plimble {

class NrbfWriter {
public:
    // `libraryName` is the full name of the code library that holds the class
    // ("Plimble, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null").
    NrbfWriter(std::string_view libraryName, std::string_view className);

    NrbfWriter& AddInt32(std::string_view name, int32_t value);
    NrbfWriter& AddBoolean(std::string_view name, bool value);
    // An empty optional is a null reference; an empty string is a string object.
    NrbfWriter& AddString(std::string_view name, std::optional<std::string_view> value);

    // The whole stream, from the header to the message end, members in the order added.
    [[nodiscard]] std::vector<uint8_t> Bytes() const;

private:
    struct Member {
        std::string_view name;
        NrbfBinaryType type;
        NrbfPrimitiveType primitive;
        int32_t number;  // the value of a primitive; a string's object id
        std::optional<std::string_view> text;
        bool isShared = false;  // the string is a reference to the object `number`
    };

    std::string_view libraryName_;
    std::string_view className_;
    std::vector<Member> members_;
    int32_t nextStringId_;
};

}  // namespace plimble
