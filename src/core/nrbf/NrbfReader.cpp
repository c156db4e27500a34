/*
 * Parses the stream in one forward pass and returns the root object's class name and the members
 * asked for. ReadRoot checks the size and hands the bytes to a StreamParser, whose Run reads the
 * header and then top-level records up to the message end. ReadRecord picks a method by record
 * type; objects and arrays call it again for their contents, so the recursion follows the nesting
 * of the data. Values come back as Slots, and only the root's wanted ones are kept. References are
 * resolved in Result, after the last record, because a string may stand later than the reference
 * to it.
 */
#include "core/nrbf/NrbfReader.h"

#include <algorithm>

#include "core/nrbf/NrbfCursor.h"
#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfFormat.h"
#include "platform/core/Text.h"

namespace plimble {

namespace {

// Limits that no stream a formatter writes for a saved record comes near, and that keep a
// hostile one from costing more than a little time and memory per byte of input.
constexpr int kMaxDepth = 64;             // objects held inline by objects (structs, arrays)
// Also bounds the cost of keeping classes_ sorted, since an insertion moves the entries behind it.
constexpr size_t kMaxClasses = 4096;      // class descriptions: one per distinct type
// Objects that reuse a class by id add nothing to this count.
constexpr size_t kMaxMembers = 65536;     // member descriptions of all classes together
constexpr int32_t kMaxRank = 32;          // array dimensions, as the format's writers allow
// Input size alone does not bound the work: a 9-byte ClassWithId record and a 5-byte run of nulls
// can stand for an object of 65536 members.
constexpr uint64_t kWorkPerByte = 16;     // records, members and elements visited per input byte
constexpr uint64_t kWorkAllowance = 4096;  // on top, so that tiny streams are not starved
constexpr size_t kMaxStreamBytes = size_t{1} << 30;  // offsets are kept in 32 bits

// Where a name stands in the input; names are not copied.
struct NameSpan {
    // Counted from the start of the input, not of the record.
    uint32_t at = 0;
    uint32_t length = 0;
};

// What a class description says about one member, in 12 bytes.
struct MemberInfo {
    NameSpan name;
    // Stays Object in a class without type information, where ReadMembers tests isTyped before it
    // looks here.
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Null;  // for Primitive members
};

// Refers to its members by index, not by pointer, because the member table grows, and may move,
// while nested classes are read.
struct ClassInfo {
    int32_t id = 0;  // of the object it came with, by which later objects name it
    NameSpan name;
    uint32_t firstMember = 0;  // into the parser's member table
    uint32_t memberCount = 0;
    bool isTyped = false;  // false: every member value is a record of its own
};

// One value as read: what the root's members need, and a summary of anything else.
struct Slot {
    // Reference and End are for the parser alone: Result turns a Reference into its string, and
    // End stops Run.
    enum class Kind { Int32, Boolean, String, Reference, Null, Other, End };
    Kind kind = Kind::Null;
    int32_t number = 0;  // Int32: the value; Reference: the id; Null: how many nulls
    bool boolean = false;
    // For String, a view into the input; nothing is copied until Result.
    std::string_view text;
    const char* what = "";  // Other

    static Slot Of(Kind kind, int32_t number = 0) {
        Slot s;
        s.kind = kind;
        s.number = number;
        return s;
    }
};

// Noted for each string object, wherever it stands, since any of them may turn out to be what a
// root member refers to. Repeated ids are accepted here and refused only when one is looked up.
struct StoredString {
    int32_t id;
    NameSpan text;
};

bool IsRecordType(uint8_t b, NrbfRecordType t) { return b == static_cast<uint8_t>(t); }

// Doubles as the test for a valid type: ReadPrimitiveType refuses whatever gives null here, which
// covers Null, String and numbers without an enumerator.
const char* PrimitiveName(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean: return "a Boolean";
        case NrbfPrimitiveType::Byte: return "a Byte";
        case NrbfPrimitiveType::Char: return "a Char";
        case NrbfPrimitiveType::Decimal: return "a Decimal";
        case NrbfPrimitiveType::Double: return "a Double";
        case NrbfPrimitiveType::Int16: return "an Int16";
        case NrbfPrimitiveType::Int32: return "an Int32";
        case NrbfPrimitiveType::Int64: return "an Int64";
        case NrbfPrimitiveType::SByte: return "an SByte";
        case NrbfPrimitiveType::Single: return "a Single";
        case NrbfPrimitiveType::TimeSpan: return "a TimeSpan";
        case NrbfPrimitiveType::DateTime: return "a DateTime";
        case NrbfPrimitiveType::UInt16: return "a UInt16";
        case NrbfPrimitiveType::UInt32: return "a UInt32";
        case NrbfPrimitiveType::UInt64: return "a UInt64";
        case NrbfPrimitiveType::Null:
        case NrbfPrimitiveType::String: break;
    }
    return nullptr;
}

// Bytes of a fixed-size primitive value; 0 for the ones of variable size (Char, Decimal).
size_t FixedSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte: return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16: return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single: return 4;
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime: return 8;
        case NrbfPrimitiveType::Char:
        case NrbfPrimitiveType::Decimal:
        case NrbfPrimitiveType::Null:
        case NrbfPrimitiveType::String: break;
    }
    return 0;
}

// Holds the state of a single pass, so an instance is good for one Run. It keeps views of the
// input and of the wanted names, and both must outlive it.
class StreamParser {
public:
    // For example, a stream of 100 bytes may cost 4096 + 16 * 100 = 5696 units of work.
    StreamParser(std::span<const uint8_t> bytes, std::span<const std::string_view> wanted)
        : in_(bytes), wanted_(wanted), rootSlots_(wanted.size()),
          workLimit_(kWorkAllowance + kWorkPerByte * bytes.size()) {
        constexpr size_t kTypicalMembers = 16;  // a record's, so that the usual stream allocates once
        members_.reserve(kTypicalMembers);
        strings_.reserve(kTypicalMembers);
    }

    // Top-level results other than End are dropped, because the reading itself stores what
    // matters: strings, classes and the root's members. The loop cannot run on forever, as each
    // record takes at least one byte and the cursor throws at the end of the input.
    NrbfRoot Run() {
        ReadHeader();
        while (ReadRecord(0, /*isTopLevel=*/true).kind != Slot::Kind::End) {
        }
        // Checked only after the message end, since the root may be any object in the stream, even
        // a nested one.
        if (!isRootFound_) in_.Fail("the stream has no object with the root's id " + std::to_string(rootId_));
        return Result();
    }

private:
    void ReadHeader() {
        uint8_t type = in_.Byte();
        if (!IsRecordType(type, NrbfRecordType::SerializedStreamHeader))
            in_.FailAt(0, "not a serialization stream (it starts with byte " + std::to_string(type) + ", not 0)");
        // Must be known before the first record, because ReadMembers compares every object's id
        // with it.
        rootId_ = in_.Int32();
        (void)in_.Int32();  // the header id: only remoting calls carry headers
        int32_t major = in_.Int32();
        int32_t minor = in_.Int32();
        if (major != kNrbfMajorVersion || minor != kNrbfMinorVersion)
            in_.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
    }

    // Called for each record, member and primitive element before it is read, so that items which
    // take no bytes of their own, such as members under a run of nulls, are paid for too.
    void Charge() {
        if (++work_ > workLimit_) in_.Fail("more records, members or elements than a stream of this size can hold");
    }

    // One record where a value or a top-level object belongs, with the libraries before it.
    Slot ReadRecord(int depth, bool isTopLevel) {
        // Top-level records have depth 0 and contents one more than their holder, so depth 64
        // passes and 65 throws. This bounds the call stack. The test comes before the type byte,
        // so even a null or a string record is refused at that depth.
        if (depth > kMaxDepth) in_.Fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
        for (;;) {
            // Inside the loop, so that a long row of library records is charged as well.
            Charge();
            size_t at = in_.Offset();
            // Any byte may be cast here; one that matches no case leaves the switch and is
            // reported below it.
            auto type = static_cast<NrbfRecordType>(in_.Byte());
            switch (type) {
                case NrbfRecordType::BinaryLibrary:
                    (void)in_.Int32();
                    (void)in_.LengthPrefixedString();
                    continue;  // the library announces the class record after it
                // The summary is enough even for the root, whose members ReadMembers has by then
                // put into rootSlots_.
                case NrbfRecordType::ClassWithId: ReadClassWithId(depth); return Other("an object");
                case NrbfRecordType::SystemClassWithMembers:
                case NrbfRecordType::ClassWithMembers:
                case NrbfRecordType::SystemClassWithMembersAndTypes:
                case NrbfRecordType::ClassWithMembersAndTypes: ReadClass(type, depth); return Other("an object");
                case NrbfRecordType::BinaryObjectString: return ReadString();
                case NrbfRecordType::BinaryArray: ReadBinaryArray(depth); return Other("an array");
                case NrbfRecordType::ArraySinglePrimitive: ReadArraySinglePrimitive(); return Other("an array");
                case NrbfRecordType::ArraySingleObject:
                case NrbfRecordType::ArraySingleString: ReadArraySingleRecords(depth); return Other("an array");
                // Where a record is expected, a primitive brings its own type byte, so an Int32
                // member of an untyped class gives the same Slot as one of a typed class.
                case NrbfRecordType::MemberPrimitiveTyped: return ReadPrimitive(ReadPrimitiveType());
                // Only the id is taken; the object it names may not have been read yet.
                case NrbfRecordType::MemberReference:
                    if (isTopLevel) in_.FailAt(at, "a member reference outside any object");
                    return Slot::Of(Slot::Kind::Reference, in_.Int32());
                // One record can stand for several values, so the caller must spread the count
                // over the members or elements that follow.
                case NrbfRecordType::ObjectNull:
                case NrbfRecordType::ObjectNullMultiple256:
                case NrbfRecordType::ObjectNullMultiple:
                    if (isTopLevel) in_.FailAt(at, "a null record outside any object");
                    return ReadNulls(type);
                case NrbfRecordType::MessageEnd:
                    if (!isTopLevel) in_.FailAt(at, "the message ends inside an object");
                    return Slot::Of(Slot::Kind::End);
                // FailAt does not return, so these cases cannot run into the next.
                case NrbfRecordType::SerializedStreamHeader: in_.FailAt(at, "a second stream header");
                case NrbfRecordType::MethodCall:
                case NrbfRecordType::MethodReturn: in_.FailAt(at, "a remoting call record, not an object");
            }
            in_.FailAt(at, "unknown record type " + std::to_string(static_cast<int>(type)));
        }
    }

    // The Slot keeps the pointer, so the text must outlive it; string literals do.
    static Slot Other(const char* what) {
        Slot s = Slot::Of(Slot::Kind::Other);
        s.what = what;
        return s;
    }

    // ObjectNull stands for one null, while the other two carry a count of one byte or of four. A
    // count below 1 is refused because the callers subtract it: a negative run would add elements
    // to an array instead of using them up.
    Slot ReadNulls(NrbfRecordType type) {
        int32_t count = 1;
        if (type == NrbfRecordType::ObjectNullMultiple256) count = in_.Byte();
        if (type == NrbfRecordType::ObjectNullMultiple) count = in_.Int32();
        if (count < 1) in_.Fail("a run of " + std::to_string(count) + " nulls");
        return Slot::Of(Slot::Kind::Null, count);
    }

    // The text serves twice: as the value at this place, and under its id for references
    // elsewhere. It is not checked for UTF-8 until Result keeps it.
    Slot ReadString() {
        int32_t id = in_.Int32();
        Slot s = Slot::Of(Slot::Kind::String);
        s.text = in_.LengthPrefixedString();
        strings_.push_back({id, SpanOf(s.text)});
        return s;
    }

    NrbfPrimitiveType ReadPrimitiveType() {
        uint8_t b = in_.Byte();
        auto type = static_cast<NrbfPrimitiveType>(b);
        // The byte is already consumed, hence the offset less one in the message.
        if (b > static_cast<uint8_t>(NrbfPrimitiveType::String) || PrimitiveName(type) == nullptr)
            in_.FailAt(in_.Offset() - 1, std::to_string(b) + " is not a primitive value type");
        return type;
    }

    // Keeps the value of a Boolean or an Int32 and reads past the rest, leaving only a name for
    // messages. The type must have come through ReadPrimitiveType: for Null or String, FixedSize
    // gives 0 and no byte would be skipped.
    Slot ReadPrimitive(NrbfPrimitiveType type) {
        switch (type) {
            case NrbfPrimitiveType::Boolean: {
                uint8_t b = in_.Byte();
                if (b > 1) in_.FailAt(in_.Offset() - 1, "a Boolean byte of " + std::to_string(b) + " (only 0 and 1 are)");
                Slot s = Slot::Of(Slot::Kind::Boolean);
                s.boolean = b == 1;
                return s;
            }
            case NrbfPrimitiveType::Int32: return Slot::Of(Slot::Kind::Int32, in_.Int32());
            case NrbfPrimitiveType::Char: SkipUtf8Char(); break;
            // Stored as text with a length in front, so its size is known only from the stream.
            case NrbfPrimitiveType::Decimal: (void)in_.LengthPrefixedString(); break;
            default: in_.Skip(FixedSize(type)); break;
        }
        return Other(PrimitiveName(type));
    }

    // A Char is stored as its UTF-8 bytes.
    void SkipUtf8Char() {
        const size_t at = in_.Offset();
        std::span<const uint8_t> bytes = in_.Bytes();
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (at == text.size()) in_.Skip(1);  // fails: the stream ends too soon
        size_t prefix = 0;
        size_t length = Utf8SequenceLength(text, at, prefix);
        if (length == 0) {
            // Asks for one byte more than is left, so that the cursor reports a truncated stream
            // rather than bad UTF-8. If the input ends in E2 82, two bytes of a three-byte
            // character, and prefix is 2, Skip(3) fails.
            if (at + prefix == text.size()) in_.Skip(prefix + 1);  // cut short by the stream's end
            in_.FailAt(at, "a Char that is not UTF-8");
        }
        in_.Skip(length);
    }

    // --- classes ----------------------------------------------------------------------

    void ReadClass(NrbfRecordType type, int depth) {
        // The record type alone tells which parts are present. In order: id, name, member count,
        // member names, then the types if typed, the library id if there is one, and at last the
        // member values.
        bool isTyped = type == NrbfRecordType::SystemClassWithMembersAndTypes ||
                       type == NrbfRecordType::ClassWithMembersAndTypes;
        bool hasLibrary = type == NrbfRecordType::ClassWithMembers || type == NrbfRecordType::ClassWithMembersAndTypes;
        // Just past the record type, at the id, which is what the errors below are about.
        size_t at = in_.Offset();
        int32_t id = in_.Int32();
        ClassInfo info;
        info.id = id;
        info.name = SpanOf(in_.LengthPrefixedString());
        int32_t count = in_.Int32();
        // Each member name takes at least a byte, so a count past what is left is a lie.
        if (count < 0 || static_cast<size_t>(count) > in_.Remaining())
            in_.Fail("a class of " + std::to_string(count) + " members, more than the stream holds");
        // The sum cannot overflow: the table holds at most 65536 entries and count is no more than
        // the bytes left.
        if (members_.size() + static_cast<size_t>(count) > kMaxMembers)
            in_.Fail("more than " + std::to_string(kMaxMembers) + " member descriptions");
        // Taken before the names are added. All names of a class are read before its first value,
        // so a nested class cannot put its members into this range.
        info.firstMember = static_cast<uint32_t>(members_.size());
        info.memberCount = static_cast<uint32_t>(count);
        info.isTyped = isTyped;
        for (int32_t i = 0; i < count; ++i) {
            MemberInfo m;
            m.name = SpanOf(in_.LengthPrefixedString());
            members_.push_back(m);
        }
        if (isTyped) ReadMemberTypes(info);
        if (hasLibrary) (void)in_.Int32();
        if (classes_.size() >= kMaxClasses)
            in_.FailAt(at, "more than " + std::to_string(kMaxClasses) + " class descriptions");
        // Kept in id order: a stream refers back to its classes by id.
        auto place = std::lower_bound(classes_.begin(), classes_.end(), id,
                                      [](const ClassInfo& c, int32_t v) { return c.id < v; });
        // Ids must be unique, or the search in ReadClassWithId could land on the wrong
        // description.
        if (place != classes_.end() && place->id == id)
            in_.FailAt(at, "a second class description with id " + std::to_string(id));
        // Done before the values are read, because a member may hold another object of this same
        // class, which names it by this id. ReadMembers gets the local info and not the stored
        // entry, since nested classes can shift or reallocate the vector.
        classes_.insert(place, info);
        ReadMembers(info, id, depth);
    }

    // Two passes, because the stream puts all type bytes first and the extra information after
    // them. For an Int32, a String and a Boolean that is three type bytes, then two primitive
    // types, as the String has none.
    void ReadMemberTypes(const ClassInfo& info) {
        for (uint32_t i = 0; i < info.memberCount; ++i) {
            uint8_t b = in_.Byte();
            if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
                in_.FailAt(in_.Offset() - 1, std::to_string(b) + " is not a member type");
            members_[info.firstMember + i].type = static_cast<NrbfBinaryType>(b);
        }
        for (uint32_t i = 0; i < info.memberCount; ++i) {
            MemberInfo& m = members_[info.firstMember + i];
            m.primitive = ReadAdditionalTypeInfo(m.type);
        }
    }

    // The extra information that some member and element types carry: the primitive type,
    // or the name of a class (and its library) that only a binder would need.
    NrbfPrimitiveType ReadAdditionalTypeInfo(NrbfBinaryType type) {
        // Types left to the default carry nothing and take no bytes. Reading too much or too
        // little here would misplace everything after it.
        switch (type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: return ReadPrimitiveType();
            case NrbfBinaryType::SystemClass: (void)in_.LengthPrefixedString(); break;
            case NrbfBinaryType::Class:
                (void)in_.LengthPrefixedString();
                (void)in_.Int32();
                break;
            default: break;
        }
        return NrbfPrimitiveType::Null;
    }

    // The second id is that of an earlier object whose record described the class; only the values
    // follow here.
    void ReadClassWithId(int depth) {
        int32_t id = in_.Int32();
        int32_t metadataId = in_.Int32();
        auto it = std::lower_bound(classes_.begin(), classes_.end(), metadataId,
                                   [](const ClassInfo& c, int32_t v) { return c.id < v; });
        if (it == classes_.end() || it->id != metadataId)
            in_.Fail("an object of class " + std::to_string(metadataId) + ", which no earlier record describes");
        ReadMembers(ClassInfo(*it), id, depth);  // a copy: reading may add classes
    }

    // Reads one value per member, in the order of the description. A value comes from bare bytes,
    // from a run of nulls already begun, or from a record of its own. The caller must pass an info
    // that stays put while nested objects are read.
    void ReadMembers(const ClassInfo& info, int32_t id, int depth) {
        bool isRoot = id == rootId_;
        if (isRoot) {
            if (isRootFound_) in_.Fail("a second object with the root's id " + std::to_string(id));
            // Set before the members are read, so that an object inside the root with the same id
            // is refused too.
            isRootFound_ = true;
            rootClass_ = info.name;
        }
        int64_t nullsLeft = 0;  // of a run of nulls that covers the members after it
        for (uint32_t i = 0; i < info.memberCount; ++i) {
            Charge();
            // A copy, since reading the value may add classes and reallocate members_.
            MemberInfo m = members_[info.firstMember + i];
            Slot value;
            // Only a typed class stores primitives bare, without a record type in front. Such a
            // member cannot be null, so a run must not reach it.
            if (info.isTyped && m.type == NrbfBinaryType::Primitive) {
                if (nullsLeft > 0) in_.Fail("a run of nulls covers a primitive member");
                value = ReadPrimitive(m.primitive);
            } else if (nullsLeft > 0) {
                --nullsLeft;
                value = Slot::Of(Slot::Kind::Null, 1);
            } else {
                value = ReadRecord(depth + 1, /*isTopLevel=*/false);
                // A run of 3 at the first of four members leaves 2: the second and third members
                // take those without reading, and the fourth reads its own record.
                if (value.kind == Slot::Kind::Null) nullsLeft = value.number - 1;
            }
            if (isRoot) KeepRootMember(m, value);
        }
        // Left over nulls would otherwise be lost, and the next record taken for one that follows
        // a complete object.
        if (nullsLeft > 0) in_.Fail("a run of nulls goes past the object's last member");
    }

    // Goes through all wanted names without stopping at a match, so a name asked for twice fills
    // both entries. A repeated member is an error only if it was asked for.
    void KeepRootMember(const MemberInfo& m, const Slot& value) {
        std::string_view name = Text(m.name);
        for (size_t k = 0; k < wanted_.size(); ++k) {
            if (name != wanted_[k]) continue;
            if (rootSlots_[k]) in_.Fail("the member " + std::string(name) + " appears twice");
            rootSlots_[k] = value;
        }
    }

    // Offsets fit in 32 bits: a longer stream is refused before reading.
    NameSpan SpanOf(std::string_view text) const {
        // The text must be a view the cursor gave out, as the offset is the distance between two
        // pointers into the same input.
        auto at = reinterpret_cast<const uint8_t*>(text.data()) - in_.Bytes().data();
        return {static_cast<uint32_t>(at), static_cast<uint32_t>(text.size())};
    }

    // Undoes SpanOf; a default NameSpan gives an empty view.
    std::string_view Text(NameSpan span) const {
        return {reinterpret_cast<const char*>(in_.Bytes().data()) + span.at, span.length};
    }

    // --- arrays -----------------------------------------------------------------------

    void ReadBinaryArray(int depth) {
        (void)in_.Int32();
        uint8_t arrayType = in_.Byte();
        if (arrayType > static_cast<uint8_t>(NrbfArrayType::RectangularOffset))
            in_.FailAt(in_.Offset() - 1, std::to_string(arrayType) + " is not an array shape");
        int32_t rank = in_.Int32();
        if (rank < 1 || rank > kMaxRank) in_.Fail("an array of rank " + std::to_string(rank));
        int64_t count = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = in_.Int32();
            if (length < 0) in_.Fail("an array length of " + std::to_string(length));
            // Checked after each factor, so the product stays below 2^62 and cannot overflow.
            // Lengths 65536 and 32768 make 2^31 and are refused, even if a later dimension is 0.
            count *= length;
            if (count > INT32_MAX) in_.Fail("an array of more than 2^31 - 1 elements");
        }
        auto shape = static_cast<NrbfArrayType>(arrayType);
        // These three shapes carry one 4-byte bound per dimension. The bounds do not change the
        // number of elements, so they are skipped.
        if (shape == NrbfArrayType::SingleOffset || shape == NrbfArrayType::JaggedOffset ||
            shape == NrbfArrayType::RectangularOffset)
            in_.Skip(4 * static_cast<size_t>(rank));  // lower bounds
        uint8_t elementType = in_.Byte();
        if (elementType > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            in_.FailAt(in_.Offset() - 1, std::to_string(elementType) + " is not an element type");
        auto type = static_cast<NrbfBinaryType>(elementType);
        NrbfPrimitiveType primitive = ReadAdditionalTypeInfo(type);
        // Primitive elements are bare values; all others, arrays of primitives included, are
        // records.
        if (type == NrbfBinaryType::Primitive)
            ReadPrimitiveElements(count, primitive);
        else
            ReadRecordElements(count, depth);
    }

    void ReadArraySinglePrimitive() {
        (void)in_.Int32();
        int32_t length = in_.Int32();
        if (length < 0) in_.Fail("an array length of " + std::to_string(length));
        ReadPrimitiveElements(length, ReadPrimitiveType());
    }

    // Serves object and string arrays alike: neither names an element type, and each element is a
    // record that tells its own.
    void ReadArraySingleRecords(int depth) {
        (void)in_.Int32();
        int32_t length = in_.Int32();
        if (length < 0) in_.Fail("an array length of " + std::to_string(length));
        ReadRecordElements(length, depth);
    }

    void ReadPrimitiveElements(int64_t count, NrbfPrimitiveType type) {
        // At least 1, for Char and Decimal, whose size varies; it also keeps the division below
        // from dividing by 0.
        size_t size = std::max<size_t>(FixedSize(type), 1);
        // Dividing what is left avoids a product that could overflow. Five Int64 values with 39
        // bytes left fail, as 39 / 8 is 4.
        if (static_cast<uint64_t>(count) > in_.Remaining() / size)
            in_.Fail("an array of " + std::to_string(count) + " elements, more than the stream holds");
        for (int64_t i = 0; i < count; ++i) {
            Charge();
            (void)ReadPrimitive(type);
        }
    }

    void ReadRecordElements(int64_t count, int depth) {
        // The count is not compared with the bytes left, because a run of nulls covers many
        // elements in a few bytes. With 10 elements, a string, a run of 8 and a string take the
        // count to 9, 1 and 0. The cost follows the records read, not the length claimed.
        while (count > 0) {
            Slot element = ReadRecord(depth + 1, /*isTopLevel=*/false);
            int64_t covered = element.kind == Slot::Kind::Null ? element.number : 1;
            if (covered > count) in_.Fail("a run of nulls goes past the array's end");
            count -= covered;
        }
    }

    // --- the result -------------------------------------------------------------------

    NrbfRoot Result() {
        // Sorted once, when all strings are known, for the binary search in StringWithId.
        std::sort(strings_.begin(), strings_.end(),
                  [](const StoredString& a, const StoredString& b) { return a.id < b.id; });
        NrbfRoot root;
        root.className = ValidUtf8(Text(rootClass_));
        root.members.resize(wanted_.size());
        for (size_t k = 0; k < wanted_.size(); ++k) {
            // An entry left empty means that the class has no such member, unlike one of kind
            // Null, where the member holds null.
            if (!rootSlots_[k]) continue;
            const Slot& s = *rootSlots_[k];
            NrbfValue v;
            switch (s.kind) {
                case Slot::Kind::Int32:
                    v.kind = NrbfValue::Kind::Int32;
                    v.int32 = s.number;
                    break;
                case Slot::Kind::Boolean:
                    v.kind = NrbfValue::Kind::Boolean;
                    v.boolean = s.boolean;
                    break;
                case Slot::Kind::String:
                    v.kind = NrbfValue::Kind::String;
                    v.text = ValidUtf8(s.text);
                    break;
                // A reference ends up as a String like an inline one, or throws; the wanted name
                // is passed for the message.
                case Slot::Kind::Reference:
                    v.kind = NrbfValue::Kind::String;
                    v.text = ValidUtf8(StringWithId(s.number, wanted_[k]));
                    break;
                case Slot::Kind::Null: v.kind = NrbfValue::Kind::Null; break;
                case Slot::Kind::Other:
                // Listed to complete the switch: below the top level ReadRecord refuses a message
                // end, so no member slot holds End.
                case Slot::Kind::End:
                    v.kind = NrbfValue::Kind::Other;
                    v.what = s.what;
                    break;
            }
            root.members[k] = std::move(v);
        }
        return root;
    }

    // A member that refers to another object holds a string only if that object is one.
    std::string_view StringWithId(int32_t id, std::string_view member) const {
        // Needs the order that Result has set up. Objects and arrays are not in the table, so a
        // reference to one of them throws as well.
        auto it = std::lower_bound(strings_.begin(), strings_.end(), id,
                                   [](const StoredString& s, int32_t v) { return s.id < v; });
        if (it == strings_.end() || it->id != id)
            throw NrbfError("the member " + std::string(member) + " refers to object " + std::to_string(id) +
                            ", which is not a string of the stream");
        // The search gives the first of equal ids, so a look at the next entry is enough to find a
        // duplicate.
        if (std::next(it) != strings_.end() && std::next(it)->id == id)
            throw NrbfError("two strings with id " + std::to_string(id));
        return Text(it->text);
    }

    // Shared by all methods: each leaves it just past what it read, where the next one starts.
    NrbfCursor in_;
    std::span<const std::string_view> wanted_;
    // Runs parallel to wanted_; an empty entry has not been seen.
    std::vector<std::optional<Slot>> rootSlots_;
    int32_t rootId_ = 0;
    bool isRootFound_ = false;
    NameSpan rootClass_;
    // Only ever appended to, each class's members in one unbroken range.
    std::vector<MemberInfo> members_;
    std::vector<ClassInfo> classes_;  // by id
    std::vector<StoredString> strings_;
    uint64_t work_ = 0;
    uint64_t workLimit_;
};

}  // namespace

// The size is checked before a parser exists, since its spans rely on 32-bit offsets. The result
// owns its strings, so the input may go once this returns.
NrbfRoot NrbfReader::ReadRoot(std::span<const uint8_t> bytes, std::span<const std::string_view> memberNames) {
    if (bytes.size() > kMaxStreamBytes)
        throw NrbfError("a stream of " + std::to_string(bytes.size()) + " bytes, more than the reader takes");
    return StreamParser(bytes, memberNames).Run();
}

}  // namespace plimble
