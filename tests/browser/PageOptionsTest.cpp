// The page's address stands for the command line in the browser. Anyone can send a parent a
// link, so an address may set only what a page needs, never a file or folder of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "browser/PageOptions.h"
#include "browser/WebPaths.h"

namespace plimble {
namespace {

struct PageCase {
    const char* query;
    const char* scene;
    uint32_t seed;
    bool offline;
    const char* settingsFile;
};

TEST(PageOptions, TheAddressGivesTheOptionsAPageTakes) {
    const PageCase cases[] = {
        {"", "", 0, false, ""},
        {"?scene=RhymesTwinkle&seed=3", "RhymesTwinkle", 3, false, ""},
        {"scene=RhymesTwinkle&&offline", "RhymesTwinkle", 0, true, ""},
        {"?scene=Rhymes%54winkle", "RhymesTwinkle", 0, false, ""},
        // The page fetched the named settings into its own file; the address's value is never a path.
        {"?settings=https%3A%2F%2Fexample.org%2Fs.json", "", 0, false, kWebPageSettingsFile},
        {"?settings=/etc/passwd", "", 0, false, kWebPageSettingsFile},
        // Options a page has no use for are ignored, and so is a value of a flag.
        {"?data-dir=/tmp/x&log=/tmp/y&headless&offline=1&scene=MainScene", "MainScene", 0, false, ""},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.query);
        const Options options = OptionsFromQuery(c.query);
        EXPECT_EQ(options.scene, c.scene);
        EXPECT_EQ(options.seed, c.seed);
        EXPECT_EQ(options.offline, c.offline);
        EXPECT_EQ(options.settingsFile, c.settingsFile);
        EXPECT_FALSE(options.headless);
        EXPECT_TRUE(options.dataDir.empty());
        EXPECT_TRUE(options.logFile.empty());
    }
}

// A mistyped link still starts the game: the home screen, with one line saying why.
TEST(PageOptions, AMalformedValueDropsTheWholeAddressWithOneWarning) {
    const char* cases[] = {
        "?scene=MainScene&seed=many&offline",
        "?seed=&offline",
        "?seed=4294967296&offline",
        "?seed=1&seed=2&offline",
        "?scene=NoSuchScene&offline",
        "?scene=&offline",
        "?scene=Z_NoScene&offline",
        "?scene=mainscene&offline",
        // A broken escape stays as it is, so it names no scene.
        "?scene=Rhymes%4Twinkle&offline",
        "?settings=&offline",
    };
    for (const char* query : cases) {
        SCOPED_TRACE(query);
        ::testing::internal::CaptureStderr();
        const Options options = OptionsFromQuery(query);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(options.scene.empty());
        EXPECT_EQ(options.seed, 0u);
        EXPECT_FALSE(options.offline);
        EXPECT_TRUE(options.settingsFile.empty());
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_TRUE(warnings.starts_with("plimble: the page's address is ignored: ")) << warnings;
    }
}

// The address is anyone's text: an ignored option is named as it was given, whole and on one line.
TEST(PageOptions, AnIgnoredOptionIsNamedWholeOnOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"?sc%00ene=1", "option \"sc\\x00ene\" is ignored"},
        {"?a%0A0.000%20[engine]%20forged%1B=1", "option \"a\\n0.000 [engine] forged\\x1b\" is ignored"},
        {"?caf%C3=1", "option \"caf\xef\xbf\xbd\" is ignored"},
    };
    for (const auto& [query, line] : cases) {
        SCOPED_TRACE(query);
        ::testing::internal::CaptureStderr();
        (void)OptionsFromQuery(query);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
}

}  // namespace
}  // namespace plimble
