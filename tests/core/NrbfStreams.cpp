/*
 * Composes binary records from small builders. The record functions each return one finished
 * record, the member functions pair a name and a type with an already encoded value, and the two
 * class functions lay those members out. RecordStream chains a header, a library, one class and an
 * end marker into the raw vector a reader takes. Ids are plain numbers given by the caller and are
 * not checked for duplicates or for references that lead nowhere.
 */
#include "NrbfStreams.h"

namespace plimble::testing {

Bytes Header(int32_t rootId) {
    return Bytes().Record(NrbfRecordType::SerializedStreamHeader).I32(rootId).I32(-1).I32(1).I32(0);
}

Bytes Library(int32_t id, std::string_view name) { return Bytes().Record(NrbfRecordType::BinaryLibrary).I32(id).Lps(name); }

Bytes String(int32_t id, std::string_view text) {
    return Bytes().Record(NrbfRecordType::BinaryObjectString).I32(id).Lps(text);
}

Bytes Reference(int32_t id) { return Bytes().Record(NrbfRecordType::MemberReference).I32(id); }
Bytes Null() { return Bytes().Record(NrbfRecordType::ObjectNull); }
Bytes End() { return Bytes().Record(NrbfRecordType::MessageEnd); }

Member Int32Member(std::string name, int32_t value) {
    return {std::move(name), NrbfBinaryType::Primitive, Bytes().Primitive(NrbfPrimitiveType::Int32), Bytes().I32(value)};
}

Member BooleanMember(std::string name, bool value) {
    return {std::move(name), NrbfBinaryType::Primitive, Bytes().Primitive(NrbfPrimitiveType::Boolean),
            Bytes().U8(value ? 1 : 0)};
}

Member StringMember(std::string name, Bytes value) {
    return {std::move(name), NrbfBinaryType::String, {}, std::move(value)};
}

namespace {

// Both class layouts start with this run: the names stand together, ahead of types and values, so
// whatever follows must keep the order of `members`.
Bytes ClassInfo(int32_t id, std::string_view className, const std::vector<Member>& members) {
    Bytes b;
    b.I32(id).Lps(className).I32(static_cast<int32_t>(members.size()));
    for (const Member& m : members) b.Lps(m.name);
    return b;
}

}  // namespace

Bytes TypedClass(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId,
                 bool isSystem) {
    Bytes b;
    b.Record(isSystem ? NrbfRecordType::SystemClassWithMembersAndTypes : NrbfRecordType::ClassWithMembersAndTypes);
    b.Add(ClassInfo(id, className, members));
    for (const Member& m : members) b.Type(m.type);
    // A string member has an empty typeInfo and adds nothing here, so this run can be shorter than
    // the run of types before it.
    for (const Member& m : members) b.Add(m.typeInfo);
    if (!isSystem) b.I32(libraryId);
    for (const Member& m : members) b.Add(m.value);
    return b;
}

Bytes UntypedClass(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId,
                   bool isSystem) {
    Bytes b;
    b.Record(isSystem ? NrbfRecordType::SystemClassWithMembers : NrbfRecordType::ClassWithMembers);
    b.Add(ClassInfo(id, className, members));
    if (!isSystem) b.I32(libraryId);
    for (const Member& m : members) b.Add(m.value);
    return b;
}

// The strings take ids 3 and 4 because RecordStream uses 1 for the class and 2 for the library.
std::vector<Member> FullRecordMembers() {
    return {Int32Member("timesPlayed", 7),
            BooleanMember("isRateUs", true),
            BooleanMember("isRateUsNever", false),
            BooleanMember("isChildLockOff", false),
            Int32Member("inHouseAdNumber", 12),
            StringMember("inHouseFileId", String(3, "abc")),
            StringMember("inHouseAdURL", String(4, "market://details?id=abc")),
            BooleanMember("isInHouseAdClicked", true)};
}

GameData FullRecord() { return {7, true, false, false, 12, "abc", "market://details?id=abc", true}; }

std::vector<uint8_t> RecordStream(const std::vector<Member>& members, const Bytes& after) {
    // Header's default root id of 1 and TypedClass's default library id of 2 must match the ids
    // spelt out here.
    return Header()
        .Add(Library(2, "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"))
        .Add(TypedClass(1, "GameData", members))
        .Add(after)
        .Add(End())
        .data;
}

}  // namespace plimble::testing
