// Reading saved records: the files an independent implementation wrote, members of every
// kind the format has anywhere around the known ones, and hostile or damaged input, which
// must end in an NrbfError and never in a crash, a hang or a huge allocation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "NrbfFixtures.h"
#include "testing/ScratchFolder.h"
#include "NrbfMono.h"
#include "NrbfStreams.h"
#include "core/nrbf/GameDataNrbf.h"
#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfReader.h"
#include "platform/core/Text.h"

namespace plimble {
namespace {

using ::testing::HasSubstr;
using namespace plimble::testing;

using BT = NrbfBinaryType;
using PT = NrbfPrimitiveType;
using RT = NrbfRecordType;

// Gives the reader's message for a stream, or the marker "no error" when it loads; the truncation
// tests compare with that exact text. Only NrbfError is caught, so any other exception escapes and
// fails the calling test.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        (void)GameDataNrbf::Read(bytes);
    } catch (const NrbfError& e) {
        return e.what();
    }
    return "no error";
}

// Works on its own copy of the list, so the caller's members stay as they were. The position may
// run from 0 to members.size(), where the last value appends.
std::vector<Member> WithExtra(std::vector<Member> members, size_t position, Member extra) {
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(position), std::move(extra));
    return members;
}

TEST(NrbfReader, EveryFixtureLoadsToItsManifestValues) {
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(NrbfFixtures().empty());
    for (const NrbfFixture& f : NrbfFixtures()) {
        SCOPED_TRACE(f.file);
        // The manifest's size is compared first, so a fixture file that was cut or altered in
        // length shows up as that and not just as a wrong value.
        EXPECT_EQ(f.bytes.size(), f.manifestSize);
        EXPECT_EQ(GameDataNrbf::Read(f.bytes), f.expect);
    }
}

TEST(NrbfReader, MembersTheStreamLacksAreReportedAbsent) {
    const NrbfFixture& f = NrbfFixtureNamed("missing_late.bin");
    // Pins what the fixture leaves out, so that a regenerated file with other gaps stops the test
    // here rather than at the checks that rest on it.
    ASSERT_EQ(f.missing, (std::vector<std::string>{"inHouseAdURL", "isInHouseAdClicked"}));
    // The order matters: root.members runs parallel to these names, so members[0] is inHouseFileId
    // and members[2] is isInHouseAdClicked.
    std::array<std::string_view, 3> names = {"inHouseFileId", "inHouseAdURL", "isInHouseAdClicked"};
    NrbfRoot root = NrbfReader::ReadRoot(f.bytes, names);
    EXPECT_EQ(root.className, "GameData");
    // An ASSERT, because the next check dereferences this optional.
    ASSERT_TRUE(root.members[0].has_value());
    EXPECT_EQ(root.members[0]->text, "abc");
    EXPECT_FALSE(root.members[1].has_value());
    EXPECT_FALSE(root.members[2].has_value());
}

// Members of every kind the format can hold, each tried first, among the known members and
// last; the objects they refer to follow the root, as a formatter writes them.
TEST(NrbfReader, FurtherMembersOfAnyKindAnywhereAreReadPast) {
    // Every primitive type with a value of it (a Char of 3 UTF-8 bytes, a Decimal as text).
    struct PrimitiveValue {
        PT type;
        // The value as it stands in the stream, without its type; the tests below add the type
        // where the form needs it.
        Bytes value;
    };
    // The values take different widths, from one byte to eight, and Char and Decimal have no fixed
    // width at all. A reader that gets one width wrong is out of step for everything that follows,
    // which is how a mistake on a skipped member becomes visible.
    const std::vector<PrimitiveValue> primitives = {
        {PT::Boolean, {1}},
        {PT::Byte, {0xff}},
        {PT::Char, {0xe2, 0x98, 0x83}},
        {PT::Decimal, Bytes().Lps("-12.50")},
        {PT::Double, Bytes().Le(0x400921fb54442d18, 8)},
        {PT::Int16, Bytes().Le(0x8000, 2)},
        {PT::Int32, Bytes().I32(-5)},
        {PT::Int64, Bytes().Le(0x7fffffffffffffff, 8)},
        {PT::SByte, {0x80}},
        {PT::Single, Bytes().Le(0x3f800000, 4)},
        {PT::TimeSpan, Bytes().Le(36000000000, 8)},
        {PT::DateTime, Bytes().Le(0x48d2f7c3a5b60000, 8)},
        {PT::UInt16, Bytes().Le(0xffff, 2)},
        {PT::UInt32, Bytes().Le(0xffffffff, 4)},
        {PT::UInt64, Bytes().Le(~0ull, 8)},
    };
    // The same values are built in the two forms the format has. In everyPrimitive the type
    // belongs to the class description and the value stands bare; in boxedPrimitives each value is
    // a record of its own that carries its type.
    std::vector<Member> everyPrimitive;
    Bytes boxedPrimitives;
    for (const PrimitiveValue& p : primitives) {
        // The type's number makes each name different, such as p1 and p2, so the struct has no
        // member twice.
        std::string name = "p" + std::to_string(static_cast<int>(p.type));
        everyPrimitive.push_back({name, BT::Primitive, Bytes().Primitive(p.type), p.value});
        boxedPrimitives.Record(RT::MemberPrimitiveTyped).Primitive(p.type).Add(p.value);
    }
    const auto count = static_cast<int32_t>(primitives.size());
    // Object 30 describes the class Point with the members X and Y, both Int32, in library 2, and
    // holds X = 1 and Y = 2. The description comes before the values, and later ClassWithId
    // records name id 30 to reuse it, so this object has to stand earlier in the stream than they
    // do.
    const Bytes point = Bytes().Record(RT::ClassWithMembersAndTypes).I32(30).Lps("Point").I32(2).Lps("X").Lps("Y")
                            .Type(BT::Primitive).Type(BT::Primitive).Primitive(PT::Int32).Primitive(PT::Int32).I32(2)
                            .I32(1).I32(2);

    struct Extra {
        const char* about;
        Member member;
        // Empty where the member carries its object inline; otherwise these records hold object
        // 20, which the member's Reference(20) points to.
        Bytes after;  // records after the root
    };
    // Counts and contents have to agree, or the stream itself is unsound. The list of 304 elements
    // is one Point, one object reusing its class, runs of 200 and 100 nulls, one reference and one
    // null. The rectangular array is 2 by 3 with lower bounds -1 and 5, so its six Int16 take 12
    // bytes, written as 8 and 4. The three points are one full object, one reusing its class and a
    // run of one null.
    const std::vector<Extra> extras = {
        {"a struct of every primitive, inline",
         {"s", BT::SystemClass, Bytes().Lps("System.Every"), TypedClass(-20, "System.Every", everyPrimitive, 0, true)},
         {}},
        {"an object array of every primitive, boxed",
         {"o", BT::ObjectArray, {}, Reference(20)},
         Bytes().Record(RT::ArraySingleObject).I32(20).I32(count).Add(boxedPrimitives)},
        {"a class without member types, from another library",
         {"c", BT::Class, Bytes().Lps("Other.Thing").I32(9), Reference(20)},
         Library(9, "Other, Version=1.0.0.0").Add(UntypedClass(20, "Other.Thing",
             {{"a", BT::Object, {}, Bytes().Record(RT::MemberPrimitiveTyped).Primitive(PT::Int64).Le(1, 8)},
              {"b", BT::Object, {}, Null()},
              {"c", BT::Object, {}, String(21, "text")}}, 9))},
        {"a system class without member types",
         {"c", BT::Object, {}, Reference(20)},
         UntypedClass(20, "System.Thing", {{"a", BT::Object, {}, String(21, "x")}, {"b", BT::Object, {}, Reference(1)}}, 0,
                      true)},
        {"objects that reuse a class description, and runs of nulls",
         {"list", BT::ObjectArray, {}, Reference(20)},
         Bytes().Record(RT::ArraySingleObject).I32(20).I32(304)
             .Add(point)
             .Record(RT::ClassWithId).I32(31).I32(30).I32(3).I32(4)
             .Record(RT::ObjectNullMultiple256).U8(200)
             .Record(RT::ObjectNullMultiple).I32(100)
             .Add(Reference(30))
             .Add(Null())},
        {"a string array with a shared string and a null",
         {"names", BT::StringArray, {}, Reference(20)},
         Bytes().Record(RT::ArraySingleString).I32(20).I32(3).Add(String(21, "p")).Add(Reference(21)).Add(Null())},
        {"primitive arrays: single, rectangular with lower bounds, jagged",
         {"grid", BT::Object, {}, Reference(20)},
         Bytes().Record(RT::ArraySinglePrimitive).I32(20).I32(2).Primitive(PT::Double).Le(0, 8).Le(0, 8)
             .Record(RT::BinaryArray).I32(21).U8(static_cast<uint8_t>(NrbfArrayType::RectangularOffset)).I32(2).I32(2)
             .I32(3).I32(-1).I32(5).Type(BT::Primitive).Primitive(PT::Int16).Le(0, 8).Le(0, 4)
             .Record(RT::BinaryArray).I32(22).U8(static_cast<uint8_t>(NrbfArrayType::Jagged)).I32(1).I32(2)
             .Type(BT::PrimitiveArray).Primitive(PT::Int32)
             .Record(RT::ArraySinglePrimitive).I32(23).I32(1).Primitive(PT::Int32).I32(9)
             .Add(Null())},
        {"an array of a class, inline, with a struct inside",
         {"points", BT::Object, {}, Bytes().Record(RT::BinaryArray).I32(20).U8(0).I32(1).I32(3).Type(BT::Class)
                                        .Lps("Point").I32(2).Add(point)
                                        .Record(RT::ClassWithId).I32(31).I32(30).I32(5).I32(6)
                                        .Record(RT::ObjectNullMultiple256).U8(1)},
         {}},
        {"a string that a known member refers to",
         {"alias", BT::String, {}, String(40, "shared")},
         {}},
    };
    for (const Extra& e : extras) {
        // The record has eight known members, so 0 is before the first, 4 is among them and 8 is
        // after the last.
        for (size_t position : {size_t{0}, size_t{4}, size_t{8}}) {
            SCOPED_TRACE(std::string(e.about) + " at " + std::to_string(position));
            std::vector<Member> members = WithExtra(FullRecordMembers(), position, e.member);
            // The expected record is the same for every extra and position: a further member must
            // change nothing. If it is skipped by too many or too few bytes, the known members or
            // the records after it are misread.
            EXPECT_EQ(GameDataNrbf::Read(RecordStream(members, e.after)), FullRecord()) << ErrorOf(RecordStream(members, e.after));
        }
    }
    // A known member may refer to a string that a further member holds.
    std::vector<Member> shared = WithExtra(FullRecordMembers(), 8, extras.back().member);
    // Member 5 is inHouseFileId. Its string, object 40, stands only in the extra member at the
    // end, so the reference points forward and can be resolved only after the later members are
    // read. This relies on the alias entry staying last in extras.
    shared[5].value = Reference(40);
    GameData expect = FullRecord();
    expect.inHouseFileId = "shared";
    EXPECT_EQ(GameDataNrbf::Read(RecordStream(shared)), expect);
}

// A record class with members of every sort that Mono's formatter writes in its own way:
// boxed values, every primitive, multi-dimensional, offset and jagged arrays, generic
// collections, structs, a self-referring object shared by two members, a long run of nulls.
const char* const kEveryMemberCs = R"cs(
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public struct Pt { public int X; public int Y; public string L; }
[Serializable] public class Node { public string name; public Node next; public object tag; }
public enum Mood { Calm, Lively }

[Serializable]
public class GameData {
    public object boxedInt = 5;
    public object boxedDecimal = 1.5m;
    public char c = '\u2603';
    public DateTime when = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
    public TimeSpan span = TimeSpan.FromSeconds(90);
    public int[,] grid = new int[2, 3];
    public Array offset = Array.CreateInstance(typeof(int), new[] { 2 }, new[] { -1 });
    public Array offsetText = Array.CreateInstance(typeof(string), new[] { 2, 2 }, new[] { 1, 1 });
    public int[][] jagged = { new[] { 1 }, null, new[] { 2, 3 } };
    public object[] mixed;
    public string[] names;
    public List<Pt> points = new List<Pt> { new Pt { X = 1, L = "a" }, new Pt { X = 2 } };
    public Dictionary<string, int> table = new Dictionary<string, int> { { "a", 1 }, { "b", 2 } };
    public double[] doubles = { 1.0, 2.0 };
    public Node first, second;
    public Mood mood = Mood.Lively;
    public Guid guid = Guid.Empty;
    public long big = long.MinValue;
    public decimal money = -3.25m;
    public float f = 1.5f; public sbyte sb = -1; public ushort us = 7; public uint ui = 8;
    public ulong ul = 9; public short sh = -2; public byte by = 200;
    public object[] nulls = new object[300];
    public int timesPlayed = 7;
    public bool isRateUs = true;
    public bool isRateUsNever;
    public bool isChildLockOff;
    public int inHouseAdNumber = 12;
    public string inHouseFileId = "abc";
    public string inHouseAdURL;
    public bool isInHouseAdClicked = true;
    public List<string> after = new List<string> { "p", null };

    public GameData() {
        string shared = "market://details?id=abc";
        inHouseAdURL = shared;
        names = new[] { shared, null, "x", shared };
        var node = new Node { name = "n", tag = Mood.Calm };
        node.next = node;
        first = node;
        second = node;
        mixed = new object[] { null, null, null, "s", 1, new Pt { X = 3 }, node, 'q', 2.5, null };
        nulls[299] = "last";
    }
}

static class Program {
    static void Main(string[] args) {
        using (var file = File.Create(args[0])) new BinaryFormatter().Serialize(file, new GameData());
    }
}
)cs";

// Compiles the C# program above, lets it serialize one object and reads the result. The initial
// values in that source and those of FullRecord() describe the same record, so a change to one
// needs the same change to the other.
TEST(NrbfReader, ReadsWhatMonosFormatterWritesForMembersOfEverySort) {
    if (!IsMonoAvailable()) GTEST_SKIP() << "mcs and mono are not installed";
    ScratchFolder folder;
    std::string source = kEveryMemberCs;
    WriteFileBytes(folder.Path() + "/EveryMember.cs", std::vector<uint8_t>(source.begin(), source.end()));
    // The && keeps a failed compilation from running anything, and its status and messages are
    // what RunIn then reports.
    CommandResult run = RunIn(folder.Path(), "mcs -out:GameRecordsEvery.exe EveryMember.cs && mono GameRecordsEvery.exe every.bin");
    // Without a successful run there is no every.bin to read, so the test stops here and shows the
    // compiler's or the runtime's output.
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<uint8_t> bytes = ReadFileBytes(folder.Path() + "/every.bin");
    EXPECT_EQ(GameDataNrbf::Read(bytes), FullRecord()) << ErrorOf(bytes);
    // Tries each proper prefix, from no bytes to all but the last one. Even the longest must fail,
    // because it lacks the record that ends the message. The first length that is accepted stops
    // the loop and is printed.
    for (size_t length = 0; length < bytes.size(); ++length)
        ASSERT_NE(ErrorOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))), "no error")
            << length;
}

// A class record without member types cannot say that a value is an Int32 or a Boolean, so each
// number comes boxed in a record that names its type, and strings and nulls come as their own
// records.
TEST(NrbfReader, RootWithoutMemberTypesReadsItsBoxedValues) {
    std::vector<Member> members = {
        {"timesPlayed", BT::Object, {}, Bytes().Record(RT::MemberPrimitiveTyped).Primitive(PT::Int32).I32(7)},
        {"isRateUs", BT::Object, {}, Bytes().Record(RT::MemberPrimitiveTyped).Primitive(PT::Boolean).U8(1)},
        {"inHouseFileId", BT::Object, {}, String(3, "abc")},
        {"inHouseAdURL", BT::Object, {}, Null()},
    };
    std::vector<uint8_t> bytes = Header().Add(Library(2, "L")).Add(UntypedClass(1, "GameData", members)).Add(End()).data;
    // Only three values are set. The null inHouseAdURL and the four members that the stream lacks
    // must leave what a fresh GameData holds.
    GameData expect;
    expect.timesPlayed = 7;
    expect.isRateUs = true;
    expect.inHouseFileId = "abc";
    EXPECT_EQ(GameDataNrbf::Read(bytes), expect);
}

TEST(NrbfReader, StringsReadAsWellFormedUtf8) {
    std::vector<Member> members = FullRecordMembers();
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and b is one.
    members[5].value = String(3, "a\xff" "b\xed\xa0\x80");
    GameData expect = FullRecord();
    // The lone 0xff gives one replacement character. The three bytes after b encode a surrogate,
    // which UTF-8 does not allow, and give one each.
    expect.inHouseFileId = "a\uFFFD" "b\uFFFD\uFFFD\uFFFD";
    EXPECT_EQ(GameDataNrbf::Read(RecordStream(members)), expect);
}

// One replacement stands for the longest piece that could still have begun a character. So e2 98
// before an x gives one, while c0 af gives two, because c0 can begin nothing, and f4 90 80 80
// gives four, because 90 may not follow f4.
TEST(ValidUtf8, ReplacesEachIllFormedPartOnce) {
    struct Case {
        std::string in, out;
    };
    // Well-formed text of two, three and four bytes a character must come back unchanged. The last
    // case gives its length explicitly, as a string built from the bare literal would end at the
    // zero byte.
    const std::vector<Case> cases = {
        {"plain \xc3\xbc\xe2\x98\x83\xf0\x9f\x98\x80", "plain \xc3\xbc\xe2\x98\x83\xf0\x9f\x98\x80"},
        {"\x80x", "\uFFFDx"},                    // a stray continuation byte
        {"x\xe2\x98", "x\uFFFD"},                // a sequence cut short by the end
        {"\xe2\x98x", "\uFFFDx"},                // ... or by another character
        {"\xc0\xaf", "\uFFFD\uFFFD"},            // an overlong form
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
}

// Each case is a stream with a fault and the text its error must contain. The helpers keep the
// rest of the stream sound where they can, so that the reader gets as far as the check the case is
// about.
TEST(NrbfReader, RefusesWhatIsNotASoundRecord) {
    std::vector<Member> full = FullRecordMembers();
    // Swaps one of the eight members in a copy of the full record, so the cases do not affect each
    // other. The index is the member's place in the record: 0 is timesPlayed, 5 inHouseFileId and
    // 7 isInHouseAdClicked.
    auto replaced = [&](size_t member, Member m) {
        std::vector<Member> copy = full;
        copy[member] = std::move(m);
        return RecordStream(copy);
    };
    // Puts only a header and an end around the given records, for faults in the root itself. The
    // caller supplies the library and the root object, and may name a root id that no object has.
    auto headed = [](int32_t rootId, const Bytes& rest) { return Header(rootId).Add(rest).Add(End()).data; };
    // A class of 2,000 object members and 2,000 objects of it, each all nulls in 5 bytes:
    // cheap to write, quadratic to walk member by member.
    std::vector<Member> wide;
    for (int i = 0; i < 2000; ++i) wide.push_back({"m" + std::to_string(i), BT::Object, {}, {}});
    // The 2001 elements are the object that describes the class and the 2,000 that reuse it.
    Bytes wideObjects = Bytes().Record(RT::ArraySingleObject).I32(20).I32(2001);
    // The members were given empty values, so this run of 2,000 nulls is what fills the first
    // object.
    wideObjects.Add(TypedClass(21, "Wide", wide)).Record(RT::ObjectNullMultiple).I32(2000);
    // Each object takes 14 bytes, 9 for the ClassWithId record and 5 for its run of nulls, yet
    // stands for 2,000 members. About 28,000 bytes thus describe 4,000,000 member values, which is
    // why the reader needs a limit on work and not only on counts.
    for (int i = 0; i < 2000; ++i)
        wideObjects.Record(RT::ClassWithId).I32(100 + i).I32(21).Record(RT::ObjectNullMultiple).I32(2000);
    Bytes manyMembers = Bytes().Record(RT::ClassWithMembers).I32(1).Lps("GameData").I32(70000);
    // Each zero byte is a string of length 0, so the stream really holds all 70,000 names. The
    // count therefore passes the check against the stream's size and meets the fixed limit of
    // 65,536 descriptions instead.
    manyMembers.data.resize(manyMembers.data.size() + 70000, 0);  // empty names
    Bytes manyClasses = Bytes().Record(RT::ArraySingleObject).I32(3).I32(5000);
    // Every object brings a class description of its own under a new id, from 100 to 5099, so the
    // limit of 4,096 is passed inside the array.
    for (int i = 0; i < 5000; ++i) manyClasses.Add(TypedClass(100 + i, "C", {}));
    // A ClassWithId record with 1 as both its own id and its class: it reuses the root's
    // description, so only the bare member values follow, and it claims the root's id a second
    // time.
    Bytes secondRoot = Bytes().Record(RT::ClassWithId).I32(1).I32(1);
    for (const Member& m : full) secondRoot.Add(m.value);
    Bytes deep;  // structs inside structs, 100 deep
    // Each struct has one member s, and the next struct is written as its value, so every turn
    // goes one level deeper. The ids run from -100 to -199 and do not repeat.
    for (int i = 0; i < 100; ++i)
        deep.Record(RT::ClassWithMembersAndTypes).I32(-100 - i).Lps("S").I32(1).Lps("s").Type(BT::Object).I32(2);
    // The innermost struct still needs a value for its member; with it the nesting is complete and
    // only its depth is at fault.
    deep.Add(Null());

    struct Case {
        const char* about;
        std::vector<uint8_t> bytes;
        // A part of the message is enough, since the reader may put more around it, such as the
        // position that the first case spells out. Names from the stream are quoted with care: the
        // line break in the long class name comes out as \n, and the name is cut after 64
        // characters, here 8 and 56 x's.
        std::string error;
    };
    // Several cases sit right at a limit. The length bytes ff ff ff ff 07 hold seven bits each and
    // give 2^31 - 1, the largest length allowed, so that case fails only for want of bytes; a
    // sixth byte is refused outright. The 65536 by 65536 elements are 2^32, which would wrap to 0
    // in 32 bits. The run of two nulls at member 7 has one slot left, and at member 6 it would
    // spill onto the Boolean after it.
    const std::vector<Case> cases = {
        {"nothing", {}, "at byte 0: the stream ends too soon (1 more byte(s) needed)"},
        {"another file", {'G', 'I', 'F', '8'}, "not a serialization stream (it starts with byte 71, not 0)"},
        {"another version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).data, "format version 2.0, not 1.0"},
        {"another class", headed(1, Library(2, "L").Add(TypedClass(1, "Other", full))),
         "the root object is a \"Other\", not a GameData"},
        {"another class of a long name, on two lines",
         headed(1, Library(2, "L").Add(TypedClass(1, "Bad\nName" + std::string(100, 'x'), full))),
         "the root object is a \"Bad\\nName" + std::string(56, 'x') + "...\", not a GameData"},
        {"no root", headed(5, Library(2, "L").Add(TypedClass(1, "GameData", full))),
         "the stream has no object with the root's id 5"},
        {"two roots", headed(1, Library(2, "L").Add(TypedClass(1, "GameData", full)).Add(secondRoot)),
         "a second object with the root's id 1"},
        {"a Boolean byte of 2", replaced(1, {"isRateUs", BT::Primitive, Bytes().Primitive(PT::Boolean), {2}}),
         "a Boolean byte of 2 (only 0 and 1 are)"},
        {"an Int64 count", replaced(0, {"timesPlayed", BT::Primitive, Bytes().Primitive(PT::Int64), Bytes().Le(7, 8)}),
         "the member timesPlayed holds an Int64, not an Int32"},
        {"a number for text", replaced(5, Int32Member("inHouseFileId", 3)),
         "the member inHouseFileId holds an Int32, not a string"},
        {"a member twice", replaced(2, BooleanMember("isRateUs", true)), "the member isRateUs appears twice"},
        {"a reference to nothing", replaced(5, StringMember("inHouseFileId", Reference(99))),
         "the member inHouseFileId refers to object 99, which is not a string of the stream"},
        {"a string longer than the stream", replaced(5, StringMember("inHouseFileId", Bytes{6, 3, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07})),
         "the stream ends too soon"},
        {"a string length of 6 bytes", replaced(5, StringMember("inHouseFileId", Bytes{6, 3, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})),
         "a string length beyond 2^31 - 1"},
        {"a class of 2^31 - 1 members", headed(1, Bytes().Record(RT::ClassWithMembers).I32(1).Lps("GameData").I32(INT32_MAX)),
         "a class of 2147483647 members, more than the stream holds"},
        {"a class of 70,000 members", headed(1, manyMembers), "more than 65536 member descriptions"},
        {"5,000 classes", replaced(5, StringMember("inHouseFileId", manyClasses)), "more than 4096 class descriptions"},
        {"an array of 2^31 - 1 Int64",
         replaced(5, StringMember("inHouseFileId", Bytes().Record(RT::ArraySinglePrimitive).I32(3).I32(INT32_MAX).Primitive(PT::Int64))),
         "an array of 2147483647 elements, more than the stream holds"},
        {"an array of 65536 x 65536",
         replaced(5, StringMember("inHouseFileId", Bytes().Record(RT::BinaryArray).I32(3).U8(2).I32(2).I32(65536).I32(65536))),
         "an array of more than 2^31 - 1 elements"},
        {"an array of rank 33", replaced(5, StringMember("inHouseFileId", Bytes().Record(RT::BinaryArray).I32(3).U8(2).I32(33))),
         "an array of rank 33"},
        {"structs 100 deep", replaced(5, StringMember("inHouseFileId", deep)), "objects nested more than 64 deep"},
        {"nulls past the last member", replaced(7, StringMember("isInHouseAdClicked", Bytes().Record(RT::ObjectNullMultiple256).U8(2))),
         "a run of nulls goes past the object's last member"},
        {"nulls over a primitive member", replaced(6, StringMember("inHouseAdURL", Bytes().Record(RT::ObjectNullMultiple256).U8(2))),
         "a run of nulls covers a primitive member"},
        {"nulls past the array's end",
         replaced(5, StringMember("inHouseFileId", Bytes().Record(RT::ArraySingleObject).I32(3).I32(2).Record(RT::ObjectNullMultiple).I32(3))),
         "a run of nulls goes past the array's end"},
        {"an object of an undescribed class", replaced(5, StringMember("inHouseFileId", Bytes().Record(RT::ClassWithId).I32(3).I32(77))),
         "an object of class 77, which no earlier record describes"},
        {"a remoting call", headed(1, Bytes().Record(RT::MethodCall)), "a remoting call record, not an object"},
        {"an unknown record", headed(1, Bytes{0x40}), "unknown record type 64"},
        {"the end inside an object", replaced(5, StringMember("inHouseFileId", End())), "the message ends inside an object"},
        {"a class of many members walked many times",
         RecordStream(WithExtra(full, 8, {"wide", BT::Object, {}, Reference(20)}), wideObjects),
         "more records, members or elements than a stream of this size can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        EXPECT_THAT(ErrorOf(c.bytes), HasSubstr(c.error));
    }
}

// The last record marks the end of the message, so a file lacking even its final byte is
// incomplete. Accepted lengths are counted rather than checked one by one, which gives one failure
// per file instead of one per length.
TEST(NrbfReader, EveryTruncationOfEveryFixtureIsAnError) {
    for (const NrbfFixture& f : NrbfFixtures()) {
        size_t accepted = 0;
        for (size_t length = 0; length < f.bytes.size(); ++length) {
            std::vector<uint8_t> cut(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            if (ErrorOf(cut) == "no error") ++accepted;
        }
        EXPECT_EQ(accepted, 0u) << f.file;
    }
}

// Seeded damage of every kind: flipped bits, stray bytes, extreme numbers where lengths and
// ids stand, cut and repeated ranges. Each copy gives a record or an NrbfError; a record
// read from damage must still be one the game can store and read back.
TEST(NrbfReader, RandomDamageGivesARecordOrAnError) {
    constexpr int kMutations = 4000;
    // The fixed seed makes a failure repeatable. The generator's numbers are the same everywhere,
    // but the standard leaves the distribution's method open, so another standard library may
    // produce other damage.
    std::mt19937 random(20240601);
    // Gives a number from 0 to n - 1. It must not be called with 0, where n - 1 would wrap round
    // to the largest size_t.
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    // 0x7f and 0x80 lie on either side of the point where a string's length prefix grows to two
    // bytes. As an Int32, 0x7fffffff is the largest value and 0xffffffff is -1.
    const std::array<uint32_t, 6> extremes = {0, 1, 0x7f, 0x80, 0x7fffffff, 0xffffffff};
    int records = 0, errors = 0;
    for (int i = 0; i < kMutations; ++i) {
        const NrbfFixture& f = NrbfFixtures()[below(NrbfFixtures().size())];
        std::vector<uint8_t> b = f.bytes;
        int edits = 1 + static_cast<int>(below(3));
        // One to three edits build on one another. An erasure can shorten the copy, and an empty
        // one has no position to pick, so the loop ends there.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            size_t at = below(b.size());
            switch (below(6)) {
                case 0: b[at] ^= static_cast<uint8_t>(1u << below(8)); break;
                case 1: b[at] = static_cast<uint8_t>(below(256)); break;
                case 2: {
                    uint32_t v = extremes[below(extremes.size())];
                    // Writes the number in the stream's little-endian order and stops at the end
                    // of the copy, so an edit near the end changes fewer than four bytes.
                    for (size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
                    break;
                }
                case 3: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(below(256))); break;
                // Removes one to eight bytes, or fewer where the copy ends sooner, which shifts
                // all that follows.
                case 4: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + 1 + below(8)))); break;
                case 5: {
                    size_t end = std::min(b.size(), at + 1 + below(16));
                    // The range is copied out first, because a vector may not insert a range of
                    // its own elements: the insertion can move them while they are being read.
                    std::vector<uint8_t> range(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(end));
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size())), range.begin(), range.end());
                    break;
                }
            }
        }
        // Only NrbfError counts as a proper refusal. Anything else, such as a std::bad_alloc from
        // a damaged count, leaves the loop and fails the test.
        try {
            GameData d = GameDataNrbf::Read(b);
            ++records;
            // ValidUtf8 leaves well-formed text alone, so equality shows that the reader had
            // already repaired the string.
            EXPECT_EQ(ValidUtf8(d.inHouseFileId), d.inHouseFileId);
            EXPECT_EQ(ValidUtf8(d.inHouseAdURL), d.inHouseAdURL);
            // What was read is written out under the fixtures' library name and read again, and
            // the two records have to be equal.
            EXPECT_EQ(GameDataNrbf::Read(GameDataNrbf::Write(d, kFixtureLibrary)), d);
        } catch (const NrbfError&) {
            ++errors;
        }
    }
    // Both outcomes occur, so the damage reaches past the first checks.
    EXPECT_GT(records, 0);
    EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace plimble
