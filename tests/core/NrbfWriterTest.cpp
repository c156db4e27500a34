// Writing saved records: the layout byte for byte as an independent implementation writes
// it, round trips of every kind of value, and Mono's formatter reading our files.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "NrbfFixtures.h"
#include "testing/ScratchFolder.h"
#include "NrbfMono.h"
#include "core/nrbf/GameDataNrbf.h"
#include "core/nrbf/NrbfWriter.h"
#include "platform/content/Json.h"

namespace plimble {
namespace {

using namespace plimble::testing;

// The files that a correct writer reproduces exactly under the fixtures' library name.
const std::vector<std::string> kByteExact = {"fresh.bin",       "full.bin",       "memberref.bin", "unicode.bin",
                                             "long_127_128.bin", "ints_minmax.bin", "empty_vs_null.bin"};

// Writes a fixture's record straight through NrbfWriter. Numbers and switches come from the
// expected GameData, but the two strings come from the fixture's own optionals: GameData reads a
// null string back as an empty one, so it could not say which of the two the file holds.
std::vector<uint8_t> WriteWithNulls(const NrbfFixture& f) {
    const GameData& d = f.expect;
    // The return type is spelt out because the two returns have different types. The view points
    // into the fixture's string without copying it, so the fixture has to outlive the chain of
    // calls below. A present but empty string stays a present, empty view.
    auto view = [](const std::optional<std::string>& s) -> std::optional<std::string_view> {
        if (!s) return std::nullopt;
        return *s;
    };
    // Names and order both show in the bytes, so these calls have to follow the member order of
    // the fixtures.
    return NrbfWriter(kFixtureLibrary, "GameData")
        .AddInt32("timesPlayed", d.timesPlayed)
        .AddBoolean("isRateUs", d.isRateUs)
        .AddBoolean("isRateUsNever", d.isRateUsNever)
        .AddBoolean("isChildLockOff", d.isChildLockOff)
        .AddInt32("inHouseAdNumber", d.inHouseAdNumber)
        .AddString("inHouseFileId", view(f.inHouseFileId))
        .AddString("inHouseAdURL", view(f.inHouseAdURL))
        .AddBoolean("isInHouseAdClicked", d.isInHouseAdClicked)
        .Bytes();
}

// Holds two routes to the same bytes: NrbfWriter called by hand, which can tell null from empty,
// and GameDataNrbf::Write, which cannot.
TEST(NrbfWriter, WritesTheByteExactFixturesByteForByte) {
    for (const std::string& file : kByteExact) {
        SCOPED_TRACE(file);
        const NrbfFixture& f = NrbfFixtureNamed(file);
        EXPECT_EQ(WriteWithNulls(f), f.bytes);
        // The record itself cannot tell an empty string from a null one: it writes null.
        bool hasEmptyString = f.inHouseFileId == "" || f.inHouseAdURL == "";
        // An absent optional compares unequal to "", so a fixture with null strings still goes
        // through GameDataNrbf::Write; just a present, empty string skips it.
        if (!hasEmptyString) {
            EXPECT_EQ(GameDataNrbf::Write(f.expect, kFixtureLibrary), f.bytes);
        }
    }
}

// The file id is left at its default, so the record holds one empty and one filled string. The
// expected bytes are built with an explicit null for the empty one.
TEST(NrbfWriter, EmptyStringsAreWrittenAsNullAndReadBackEmpty) {
    GameData d;
    d.timesPlayed = 4;
    d.inHouseAdURL = "market://x";
    std::vector<uint8_t> bytes = GameDataNrbf::Write(d, kFixtureLibrary);
    std::vector<uint8_t> withNull = NrbfWriter(kFixtureLibrary, "GameData")
                                        .AddInt32("timesPlayed", 4)
                                        .AddBoolean("isRateUs", false)
                                        .AddBoolean("isRateUsNever", false)
                                        .AddBoolean("isChildLockOff", false)
                                        .AddInt32("inHouseAdNumber", 0)
                                        .AddString("inHouseFileId", std::nullopt)
                                        .AddString("inHouseAdURL", "market://x")
                                        .AddBoolean("isInHouseAdClicked", false)
                                        .Bytes();
    EXPECT_EQ(bytes, withNull);
    // Reading turns the null back into an empty string, which is why the record compares equal
    // although the file holds no string for it.
    EXPECT_EQ(GameDataNrbf::Read(bytes), d);
}

// Derives the remaining fields from a few arguments so that neighbours differ: with flags true the
// four switches are true, false, true, false. The second number is the complement of the first, so
// 7 gives -8 and INT32_MIN gives INT32_MAX.
GameData Record(int32_t times, std::string id, std::string url, bool flags = true) {
    return {times, flags, !flags, flags, ~times, std::move(id), std::move(url), !flags};
}

TEST(NrbfWriter, EveryKindOfRecordRoundTrips) {
    // The length of 10 in the last record counts 3 + 1 + 6 characters around the NUL; without it
    // the string would end after "nul".
    const std::vector<GameData> records = {
        GameData{},
        Record(7, "abc", "market://details?id=abc"),
        Record(INT32_MIN, "", "", false),
        Record(INT32_MAX, "same", "same"),                    // one string object, referred to twice
        Record(1, "", "only the second"),
        Record(2, "\u00fcn\u00ef\u00a9\u00f8d\u00e9 \u2603", "\U0001F600 \u2603"),
        Record(3, std::string(127, 'a'), std::string(128, 'b')),     // 1- and 2-byte length prefixes
        Record(4, std::string(16383, 'c'), std::string(16384, 'd')),  // 2- and 3-byte length prefixes
        Record(5, std::string("nul\0inside", 10), "x"),
    };
    for (const GameData& d : records) {
        // Some ids run to 16383 characters, so the trace shows at most the first 16.
        SCOPED_TRACE(d.inHouseFileId.substr(0, 16));
        EXPECT_EQ(GameDataNrbf::Read(GameDataNrbf::Write(d, kGameRecordLibrary)), d);
    }
}

TEST(NrbfWriter, NamesTheLibraryItIsGiven) {
    const NrbfFixture& full = NrbfFixtureNamed("full.bin");
    std::vector<uint8_t> ours = GameDataNrbf::Write(full.expect, kGameRecordLibrary);
    // Header (17 bytes), then the library record: type 12, id 2, the name with its length.
    std::vector<uint8_t> library = {12, 2, 0, 0, 0, static_cast<uint8_t>(kGameRecordLibrary.size())};
    // The single length byte above is right only for a name shorter than 128 bytes; a longer one
    // takes a prefix of several bytes.
    library.insert(library.end(), kGameRecordLibrary.begin(), kGameRecordLibrary.end());
    // Stops the test before the comparisons below could step past the end of a short result.
    ASSERT_GT(ours.size(), 17 + library.size());
    EXPECT_TRUE(std::equal(library.begin(), library.end(), ours.begin() + 17));
    // Everything else is as in the fixture.
    size_t theirsTail = 17 + 6 + kFixtureLibrary.size();
    // The two names may differ in length, so each tail starts at its own offset: 17 for the
    // header, 6 for type, id and length byte, then the name. The form of std::equal with four
    // iterators also fails when the tails differ in length.
    EXPECT_TRUE(std::equal(ours.begin() + static_cast<std::ptrdiff_t>(17 + library.size()), ours.end(),
                           full.bytes.begin() + static_cast<std::ptrdiff_t>(theirsTail), full.bytes.end()));
}

TEST(NrbfWriter, MonosFormatterReadsOurFilesBackToTheSameValues) {
    if (!IsMonoAvailable()) GTEST_SKIP() << "mcs and mono are not installed";
    ScratchFolder folder;
    // Built inside the scratch folder, where the later runs find ReadBack.exe and the record files
    // by bare name.
    CommandResult built = RunIn(folder.Path(), "mcs -out:ReadBack.exe '" + kNrbfFixtureDir + "/ReadBack.cs'");
    ASSERT_EQ(built.status, 0) << built.output;

    // The last url is 4 + 1 + 200 = 205 bytes in UTF-8, so Mono also has to read a two-byte length
    // prefix, and the third record gives it one text used for both strings.
    const std::vector<GameData> records = {
        GameData{},
        Record(7, "abc", "market://details?id=abc"),
        Record(INT32_MIN, "same", "same", false),
        Record(INT32_MAX, "\u00fcn\u00ef\u00a9\u00f8d\u00e9 \u2603", "\U0001F600 " + std::string(200, 'z')),
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const GameData& d = records[i];
        SCOPED_TRACE(i);
        std::string file = "record" + std::to_string(i) + ".dat";
        WriteFileBytes(folder.Path() + "/" + file, GameDataNrbf::Write(d, kGameRecordLibrary));
        CommandResult read = RunIn(folder.Path(), "mono ReadBack.exe " + file);
        ASSERT_EQ(read.status, 0) << read.output;
        Json got = Json::parse(read.output);
        // Empty strings are written as null, so Mono is expected to report null for them and not
        // "".
        auto text = [](const std::string& s) { return s.empty() ? Json(nullptr) : Json(s); };
        Json expect = {{"timesPlayed", d.timesPlayed},       {"isRateUs", d.isRateUs},
                       {"isRateUsNever", d.isRateUsNever},   {"isChildLockOff", d.isChildLockOff},
                       {"inHouseAdNumber", d.inHouseAdNumber}, {"inHouseFileId", text(d.inHouseFileId)},
                       {"inHouseAdURL", text(d.inHouseAdURL)}, {"isInHouseAdClicked", d.isInHouseAdClicked}};
        EXPECT_EQ(got, expect) << read.output;
    }
}

}  // namespace
}  // namespace plimble
