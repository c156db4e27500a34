#pragma once
// Hand-made MS-NRBF streams for the reader's tests: the records a formatter writes, spelt
// out byte by byte, independently of the project's writer.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"
#include "core/nrbf/NrbfFormat.h"

namespace plimble::testing {

class Bytes {
public:
    Bytes() = default;
    Bytes(std::initializer_list<uint8_t> raw) : data(raw) {}

    Bytes& U8(uint8_t b) {
        data.push_back(b);
        return *this;
    }
    Bytes& Record(NrbfRecordType t) { return U8(static_cast<uint8_t>(t)); }
    Bytes& Type(NrbfBinaryType t) { return U8(static_cast<uint8_t>(t)); }
    Bytes& Primitive(NrbfPrimitiveType t) { return U8(static_cast<uint8_t>(t)); }
    Bytes& Le(uint64_t v, int width) {
        for (int i = 0; i < width; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    Bytes& Lps(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Add(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }

    std::vector<uint8_t> data;
};

// Records that stand on their own.
Bytes Header(int32_t rootId = 1);
Bytes Library(int32_t id, std::string_view name);
Bytes String(int32_t id, std::string_view text);
Bytes Reference(int32_t id);
Bytes Null();
Bytes End();

// One member of a class record: its name, how its type is given (for classes with types),
// and the bytes of its value (a raw primitive, or a record).
struct Member {
    std::string name;
    NrbfBinaryType type = NrbfBinaryType::Object;
    Bytes typeInfo;  // the additional type information, if the type has some
    Bytes value;
};

Member Int32Member(std::string name, int32_t value);
Member BooleanMember(std::string name, bool value);
Member StringMember(std::string name, Bytes value);

// ClassWithMembersAndTypes (with a library id) or SystemClassWithMembersAndTypes.
Bytes TypedClass(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId = 2,
                 bool isSystem = false);
// ClassWithMembers (with a library id) or SystemClassWithMembers: values are records.
Bytes UntypedClass(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId = 2,
                   bool isSystem = false);

// The eight members of a full record (full.bin's values), strings as objects 3 and 4.
std::vector<Member> FullRecordMembers();
GameData FullRecord();
// Header, library 2, a GameData root of `members` (object 1), `after`, message end.
std::vector<uint8_t> RecordStream(const std::vector<Member>& members, const Bytes& after = {});

}  // namespace plimble::testing
