// Settings: the base file lists the known keys and their kinds; an override changes them key
// by key, warns about keys it does not know and rejects values of another kind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Settings.h"

namespace plimble {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Loads settings from JSON text held in the tests, with this base and a small override, and checks
// the merged values, the collected warnings and the exact error texts. Unknown keys only add a
// warning, while bad syntax, a value of another kind or a number too large for a float makes Load
// throw. The getters check again when a value is read, since some limits depend on the type asked
// for. The last test loads the real shipped file as the base, to hold it to the keys that others
// set.
const std::string kBase = R"({
    // The shipped file may carry comments.
    "storePackageId": "com.plimble.rhymes",
    "adsSimulatedLoadSeconds": 1.5,
    "retries": 3,
    "adsChildDirected": true,
    "otherApps": ["com.plimble.a", "com.plimble.b"],
    "server": { "host": "plimble.example", "port": 80 }
})";

// The override goes in by pointer because null stands for having none. The two file names are
// labels for messages; the text itself is passed beside them.
Settings LoadWith(const std::string& overrideText, std::vector<std::string>& warnings) {
    return Settings::Load(kBase, "settings.json", &overrideText, "over.json", warnings);
}

// Turns a thrown SettingsError into its text, so a test can compare it directly. When nothing is
// thrown the result is "no error", which fails the comparison readably; exceptions of other types
// pass through and fail the test.
template <class Action>
std::string ErrorOf(Action action) {
    try {
        action();
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Settings, OverrideChangesOnlyTheKeysItNames) {
    std::vector<std::string> warnings;
    Settings s = LoadWith(R"({ "storePackageId": "com.test", "adsChildDirected": false })", warnings);
    EXPECT_EQ(s.GetString("storePackageId"), "com.test");
    EXPECT_FALSE(s.GetBool("adsChildDirected"));
    EXPECT_FLOAT_EQ(s.GetFloat("adsSimulatedLoadSeconds"), 1.5f);
    EXPECT_EQ(s.GetInt("retries"), 3);
    EXPECT_THAT(s.GetStrings("otherApps"), ElementsAre("com.plimble.a", "com.plimble.b"));
    EXPECT_THAT(warnings, IsEmpty());
}

TEST(Settings, WithoutOverrideTheBaseStands) {
    std::vector<std::string> warnings;
    Settings s = Settings::Load(kBase, "settings.json", nullptr, "", warnings);
    EXPECT_EQ(s.GetString("storePackageId"), "com.plimble.rhymes");
    EXPECT_THAT(warnings, IsEmpty());
}

TEST(Settings, UnknownKeyIsWarnedOnceAndIgnored) {
    // Starts with an entry to show that Load appends to the caller's list and does not clear it.
    std::vector<std::string> warnings{"earlier warning"};
    // The first key has a lower-case l where the known one has a capital I. Its neighbour in the
    // same override still takes effect.
    Settings s = LoadWith(R"({ "storePackageld": "typo", "retries": 5 })", warnings);
    EXPECT_THAT(warnings, ElementsAre("earlier warning",
                                      "settings: unknown key \"storePackageld\" in over.json is ignored"));
    EXPECT_FALSE(s.Has("storePackageld"));
    EXPECT_EQ(s.GetString("storePackageId"), "com.plimble.rhymes");
    EXPECT_EQ(s.GetInt("retries"), 5);
}

TEST(Settings, ValueOfAnotherKindIsAnErrorNamingFileAndKey) {
    struct Case {
        const char* overrideText;
        const char* error;
    };
    // Covers a plain value, a list element and a nested key, as the error gives the full path,
    // such as otherApps[1] or server.port. A null is a wrong kind too, not a way to remove a key.
    const Case cases[] = {
        {R"({ "storePackageId": 7 })", "over.json: key \"storePackageId\" must be a string"},
        {R"({ "adsSimulatedLoadSeconds": "1.5" })", "over.json: key \"adsSimulatedLoadSeconds\" must be a number"},
        {R"({ "adsChildDirected": 1 })", "over.json: key \"adsChildDirected\" must be a boolean"},
        {R"({ "otherApps": "com.plimble.a" })", "over.json: key \"otherApps\" must be a list"},
        {R"({ "otherApps": ["com.x", 2] })", "over.json: key \"otherApps[1]\" must be a string"},
        {R"({ "server": { "port": "80" } })", "over.json: key \"server.port\" must be a number"},
        {R"({ "server": null })", "over.json: key \"server\" must be an object"},
    };
    // Each text is spliced behind an unknown key by skipping its opening brace: { "retries": "x" }
    // would become { "unknown": 1, "retries": "x" }.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrideText);
        // The unknown key comes first: a rejected file must not leave its warnings behind.
        std::string text = std::string(R"({ "unknown": 1, )") + (c.overrideText + 1);
        std::vector<std::string> warnings;
        EXPECT_EQ(ErrorOf([&] { LoadWith(text, warnings); }), c.error);
        EXPECT_THAT(warnings, IsEmpty());
    }
}

TEST(Settings, SyntaxErrorReportsFileAndLine) {
    std::vector<std::string> warnings;
    EXPECT_THAT(ErrorOf([&] { LoadWith("{\n  \"retries\": 2\n  \"adsChildDirected\": true\n}", warnings); }),
                StartsWith("over.json:3:"));
    EXPECT_THAT(ErrorOf([&] { Settings::Load("{ \"a\": 1,\n\n  ]", "settings.json", nullptr, "", warnings); }),
                StartsWith("settings.json:3:"));
}

TEST(Settings, TopLevelMustBeAnObject) {
    std::vector<std::string> warnings;
    EXPECT_EQ(ErrorOf([&] { LoadWith(R"(["retries", 2])", warnings); }),
              "over.json: settings must be one JSON object, not a list");
    EXPECT_EQ(ErrorOf([&] { Settings::Load("\"just text\"", "settings.json", nullptr, "", warnings); }),
              "settings.json: settings must be one JSON object, not a string");
}

TEST(Settings, NumbersOfEveryKindAreOneType) {
    std::vector<std::string> warnings;
    // The kind check does not tell whole numbers from fractions: 2 may replace 1.5, and 4.0 may
    // replace 3.
    Settings s = LoadWith(R"({ "adsSimulatedLoadSeconds": 2, "retries": 4.0, "server": { "port": 8080.0 } })",
                          warnings);
    EXPECT_FLOAT_EQ(s.GetFloat("adsSimulatedLoadSeconds"), 2.0f);
    EXPECT_EQ(s.GetInt("retries"), 4);
    EXPECT_FLOAT_EQ(s.GetFloat("retries"), 4.0f);

    // A fraction read as a whole number is rounded, not cut off: 2.6 gives 3, where truncation
    // would give 2.
    Settings fraction = LoadWith(R"({ "retries": 2.6 })", warnings);
    EXPECT_EQ(fraction.GetInt("retries"), 3);
}

TEST(Settings, NumbersBeyondTheirTypeAreRefusedNotClamped) {
    std::vector<std::string> warnings;
    // The largest float is about 3.4e38, so 1e39 is refused during the load, before any getter
    // runs. The message repeats the number as it was written.
    EXPECT_EQ(ErrorOf([&] { LoadWith(R"({ "adsSimulatedLoadSeconds": 1e39 })", warnings); }),
              "over.json: key \"adsSimulatedLoadSeconds\": the number 1e39 is out of range for a float");
    EXPECT_EQ(ErrorOf([&] { LoadWith(R"({ "server": { "port": -1e300 } })", warnings); }),
              "over.json: key \"server.port\": the number -1e300 is out of range for a float");
    // The base is checked like the override, down to list elements: 3e38 still fits, 4e38 at index
    // 2 does not.
    EXPECT_EQ(ErrorOf([&] { Settings::Load(R"({ "a": [1, 3e38, 4e38] })", "settings.json", nullptr, "", warnings); }),
              "settings.json: key \"a[2]\": the number 4e38 is out of range for a float");
    // Three billion fits a float, so the load accepts it. It exceeds the int32 maximum of
    // 2147483647, so only GetInt refuses it.
    Settings big = LoadWith(R"({ "retries": 3000000000 })", warnings);
    EXPECT_EQ(ErrorOf([&] { (void)big.GetInt("retries"); }),
              "settings: key \"retries\": the number 3000000000 is out of range for a whole number (int32)");
}

TEST(Settings, NestedObjectsMergeKeyByKeyAndListsAreReplacedWhole) {
    std::vector<std::string> warnings;
    // Inside server, port is replaced, host stays from the base and scheme is dropped with a
    // warning that gives its dotted path. The list is not merged: two entries become the single
    // new one.
    Settings s = LoadWith(R"({ "server": { "port": 8080, "scheme": "https" }, "otherApps": ["com.x"] })", warnings);
    EXPECT_EQ(s.Values()["server"]["host"], "plimble.example");
    EXPECT_EQ(s.Values()["server"]["port"], 8080);
    EXPECT_THAT(warnings, ElementsAre("settings: unknown key \"server.scheme\" in over.json is ignored"));
    EXPECT_THAT(s.GetStrings("otherApps"), ElementsAre("com.x"));
    // An empty list counts as a value and clears the base's entries.
    EXPECT_THAT(LoadWith(R"({ "otherApps": [] })", warnings).GetStrings("otherApps"), IsEmpty());
}

TEST(Settings, GettersRejectMissingKeysAndOtherKinds) {
    std::vector<std::string> warnings;
    Settings s = Settings::Load(kBase, "settings.json", nullptr, "", warnings);
    EXPECT_THAT(ErrorOf([&] { (void)s.GetString("nope"); }), HasSubstr("no key \"nope\""));
    // Getter errors begin with "settings:" and no file name, unlike the errors thrown while
    // loading.
    EXPECT_EQ(ErrorOf([&] { (void)s.GetString("retries"); }), "settings: key \"retries\" is a number, not a string");
    EXPECT_EQ(ErrorOf([&] { (void)s.GetBool("storePackageId"); }),
              "settings: key \"storePackageId\" is a string, not a boolean");
    EXPECT_EQ(ErrorOf([&] { (void)s.GetStrings("server"); }), "settings: key \"server\" is an object, not a list");
}

// The keys that tools and tests set through --settings must exist in the shipped file, or
// their overrides would be ignored with a warning.
TEST(Settings, ShippedFileHasTheKeysTestsRelyOn) {
    // The fixtures macro must expand to a string literal, because it is joined to the rest of the
    // path at compile time.
    std::ifstream in(PLIMBLE_TEST_FIXTURES "/../../assets/settings.json");
    ASSERT_TRUE(in) << "assets/settings.json not found";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> warnings;
    Settings s = Settings::Load(text.str(), "settings.json", nullptr, "", warnings);
    for (const char* key : {"moreAppsListUrl", "inHouseAdFolderUrl", "storePackageId", "publisherName"}) {
        SCOPED_TRACE(key);
        // Fails for a missing key as well as an empty value, since GetString throws when the key
        // is absent.
        EXPECT_FALSE(s.GetString(key).empty());
    }
    EXPECT_TRUE(s.GetString("inHouseAdFolderUrl").ends_with("/"));
    // For these keys only presence and kind matter, so their values can be tuned without touching
    // the test.
    EXPECT_NO_THROW((void)s.GetFloat("adsSimulatedLoadSeconds"));
    EXPECT_NO_THROW((void)s.GetFloat("adsSimulatedFillRate"));
    EXPECT_NO_THROW((void)s.GetBool("adsChildDirected"));
}

}  // namespace
}  // namespace plimble
