/*
 * Builds a stream that holds one object with Int32, Boolean and String members, in a layout
 * NrbfReader reads. The Add methods only collect members, in the order they will be written, and
 * settle there which strings share one object. Bytes then adds up the exact length and fills a
 * buffer of that size. Its size pass and write pass branch on the same conditions, so a change to
 * one needs the same change in the other.
 */
#include "core/nrbf/NrbfWriter.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace plimble {

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// String ids count up from here, clear of the two fixed ids above.
constexpr int32_t kFirstStringId = 3;
// 1 + 4 * 4: the version is two numbers.
constexpr size_t kHeaderBytes = 17;   // record type, root id, header id, version
constexpr size_t kLibraryBytes = 5;   // record type, id; then the name
constexpr size_t kClassBytes = 13;    // record type, id, member count, library id; then names and types
constexpr size_t kEndBytes = 1;

// Writes into a buffer sized beforehand to the exact length of the stream.
class ByteSink {
public:
    explicit ByteSink(size_t size) : bytes_(size), at_(bytes_.data()) {}
    // Needs room in the buffer, which is why Bytes counts every part beforehand.
    void Byte(uint8_t b) { *at_++ = b; }
    void Record(NrbfRecordType t) { Byte(static_cast<uint8_t>(t)); }
    // Lowest byte first: 258 becomes 02 01 00 00.
    void Int32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The length in 7-bit groups, lowest first, high bit set on all but the last.
    void LengthPrefixedString(std::string_view s) {
        auto length = static_cast<uint32_t>(s.size());
        // A length of 300 gives AC, its low seven bits with the high bit set, then 02.
        while (length >= 0x80) {
            Byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<uint8_t>(length));
        std::memcpy(at_, s.data(), s.size());
        at_ += s.size();
    }
    [[nodiscard]] bool IsFull() const { return at_ == bytes_.data() + bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    // Declared after bytes_, because it is initialised from that buffer.
    uint8_t* at_;
};

// Must agree with ByteSink::LengthPrefixedString: 127 bytes of text need one length byte, 128 need
// two.
size_t LengthPrefixedSize(std::string_view s) {
    size_t size = 1;
    for (size_t length = s.size(); length >= 0x80; length >>= 7) ++size;
    return size + s.size();
}

}  // namespace

NrbfWriter::NrbfWriter(std::string_view libraryName, std::string_view className)
    : libraryName_(libraryName), className_(className), nextStringId_(kFirstStringId) {
    members_.reserve(8);
}

NrbfWriter& NrbfWriter::AddInt32(std::string_view name, int32_t value) {
    members_.push_back({name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32, value, {}});
    return *this;
}

NrbfWriter& NrbfWriter::AddBoolean(std::string_view name, bool value) {
    members_.push_back({name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean, value ? 1 : 0, {}});
    return *this;
}

// No value is written as a null, whereas an empty text is a string object. Adding "a", "b" and "a"
// gives ids 3 and 4 and then a reference to 3.
NrbfWriter& NrbfWriter::AddString(std::string_view name, std::optional<std::string_view> value) {
    Member m{name, NrbfBinaryType::String, NrbfPrimitiveType::Null, 0, value};
    if (value) {
        auto same = std::find_if(members_.begin(), members_.end(), [&](const Member& earlier) {
            // Matches only the member that holds the text itself, which comes first and so is
            // written before any reference to it.
            return earlier.type == NrbfBinaryType::String && earlier.text == value && !earlier.isShared;
        });
        m.isShared = same != members_.end();
        m.number = m.isShared ? same->number : nextStringId_++;
    }
    members_.push_back(m);
    return *this;
}

std::vector<uint8_t> NrbfWriter::Bytes() const {
    // With one-letter library and class names and one Boolean "b": 17 + 5 + 2 + 13 + 2 + 1 = 40,
    // then 3 for name and type and 2 for primitive type and value, 45 in all.
    size_t size = kHeaderBytes + kLibraryBytes + LengthPrefixedSize(libraryName_) + kClassBytes +
                  LengthPrefixedSize(className_) + kEndBytes;
    for (const Member& m : members_) {
        size += LengthPrefixedSize(m.name) + 1;  // the name and the type
        if (m.type == NrbfBinaryType::Primitive) {
            size += 1 + (m.primitive == NrbfPrimitiveType::Boolean ? 1 : 4);  // the primitive type and the value
        } else if (!m.text) {
            size += 1;  // a null record
        } else {
            size += 5 + (m.isShared ? 0 : LengthPrefixedSize(*m.text));  // a reference, or a string object
        }
    }
    ByteSink out(size);

    out.Record(NrbfRecordType::SerializedStreamHeader);
    out.Int32(kRootId);
    out.Int32(kNrbfHeaderId);
    out.Int32(kNrbfMajorVersion);
    out.Int32(kNrbfMinorVersion);

    out.Record(NrbfRecordType::BinaryLibrary);
    out.Int32(kLibraryId);
    out.LengthPrefixedString(libraryName_);

    out.Record(NrbfRecordType::ClassWithMembersAndTypes);
    out.Int32(kRootId);
    out.LengthPrefixedString(className_);
    out.Int32(static_cast<int32_t>(members_.size()));
    // Three loops, since the format groups all names, then all types, then the primitive types.
    for (const Member& m : members_) out.LengthPrefixedString(m.name);
    for (const Member& m : members_) out.Byte(static_cast<uint8_t>(m.type));
    for (const Member& m : members_)
        if (m.type == NrbfBinaryType::Primitive) out.Byte(static_cast<uint8_t>(m.primitive));
    out.Int32(kLibraryId);

    for (const Member& m : members_) {
        if (m.type == NrbfBinaryType::Primitive) {
            if (m.primitive == NrbfPrimitiveType::Boolean)
                out.Byte(static_cast<uint8_t>(m.number));
            else
                out.Int32(m.number);
        } else if (!m.text) {
            out.Record(NrbfRecordType::ObjectNull);
        } else if (m.isShared) {
            out.Record(NrbfRecordType::MemberReference);
            out.Int32(m.number);
        } else {
            out.Record(NrbfRecordType::BinaryObjectString);
            out.Int32(m.number);
            out.LengthPrefixedString(*m.text);
        }
    }
    out.Record(NrbfRecordType::MessageEnd);
    // Catches, in builds with assertions, a size pass that counted more or less than was written.
    assert(out.IsFull());
    return out.Take();
}

}  // namespace plimble
