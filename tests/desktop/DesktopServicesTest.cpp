// The desktop's share sheet and data folder, on SDL with no real window: what the clipboard
// and the notice get, where data is kept.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runner/GameSetup.h"
#include "desktop/DesktopDataFolder.h"
#include "desktop/DesktopShareSheet.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

// SDL's video on the dummy driver: no window, but a clipboard.
class DesktopShareSheetTest : public ::testing::Test {
protected:
    // The hint has to be set before the video starts, because SDL picks its driver at that point.
    // A failed start is only noted here, and each test decides what it means.
    DesktopShareSheetTest() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        isVideoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DesktopShareSheetTest() override {
        // SDL counts the starts of a subsystem, so a quit must match a start that succeeded and
        // has not been undone by the test itself.
        if (isVideoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    World world;  // collects log lines
    bool isVideoUp = false;
    std::vector<std::string> notices;
    // The callback writes to `notices` through `this`. The list is declared above the sheet, so it
    // exists first and is destroyed last.
    DesktopShareSheet sheet{[this](const std::string& notice) { notices.push_back(notice); }};
};

TEST_F(DesktopShareSheetTest, CopiesTheTextAndSaysSo) {
    ASSERT_TRUE(isVideoUp) << SDL_GetError();
    sheet.Share("Plimble", "Sing along with Plimble: https://plimble.example/app");

    // SDL returns a copy that the caller owns and must release with SDL_free, so the comparison
    // comes before the release.
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "Sing along with Plimble: https://plimble.example/app");
    SDL_free(clipboard);
    // The two arguments go to different places: the text alone to the clipboard, the title alone
    // into the notice. A successful share logs nothing.
    EXPECT_EQ(notices, std::vector<std::string>{"Copied to the clipboard: Plimble"});
    EXPECT_TRUE(world.GetLog().Lines().empty());
}

TEST_F(DesktopShareSheetTest, WithoutAClipboardItSaysSoInsteadOfFailingSilently) {
    // Stopping the video takes the clipboard away. The flag is cleared with it, or the destructor
    // would quit a second time.
    if (isVideoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    isVideoUp = false;
    sheet.Share("Plimble", "Sing along");

    // A failure is told twice, in the notice and in one log line. The log is searched for the
    // message, so whatever the line has around it does not matter.
    EXPECT_EQ(notices, std::vector<std::string>{"Could not copy to the clipboard: Plimble"});
    ASSERT_EQ(world.GetLog().Lines().size(), 1u);
    EXPECT_NE(world.GetLog().Lines()[0].find("[system] share failed: the clipboard is not available"), std::string::npos);
}

// Points the system's per-user data folder and temporary folder into a scratch folder.
class DesktopDataFolderTest : public ::testing::Test {
protected:
    DesktopDataFolderTest() {
        fs::create_directories(scratch / "tmp");
        Override("XDG_DATA_HOME", (scratch / "share").string());
        Override("TMPDIR", (scratch / "tmp").string());
    }
    ~DesktopDataFolderTest() override {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void Override(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    World world;  // collects log lines
    testing::ScratchFolder scratchFolder;
    const fs::path& scratch = scratchFolder.Folder();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DesktopDataFolderTest, IsTheSystemsFolderForPlimbleWithoutATrailingSlash) {
    const std::string folder = LocateDesktopDataFolder();
    EXPECT_EQ(folder, (scratch / "share" / "plimble").string());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(world.GetLog().Lines().empty());
    EXPECT_FALSE(fs::exists(scratch / "share" / "Plimble"));
}

// Earlier versions kept the data in .../Plimble/Plimble: it is moved once, never over a newer
// file, and the emptied old folders go.
TEST_F(DesktopDataFolderTest, MovesWhatTheOldFolderHeldOnceWithoutReplacingAnything) {
    const fs::path old = scratch / "share" / "Plimble" / "Plimble", now = scratch / "share" / "plimble";
    fs::create_directories(old);
    fs::create_directories(now);
    std::ofstream(old / "savedGame.dat") << "old record";
    std::ofstream(old / "preferences.json") << "old preferences";
    std::ofstream(now / "preferences.json") << "newer preferences";

    EXPECT_EQ(LocateDesktopDataFolder(), now.string());
    const auto text = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    EXPECT_EQ(text(now / "savedGame.dat"), "old record");
    EXPECT_EQ(text(now / "preferences.json"), "newer preferences");
    EXPECT_EQ(text(old / "preferences.json"), "old preferences") << "what could not move stays where it was";
    ASSERT_EQ(world.GetLog().Lines().size(), 1u);
    EXPECT_NE(world.GetLog().Lines()[0].find("[system] moved the saved game and preferences"), std::string::npos);

    fs::remove(old / "preferences.json");
    std::ofstream(old / "savedGame.dat") << "left by an old copy";
    world.GetLog().ClearLines();
    (void)LocateDesktopDataFolder();
    EXPECT_EQ(text(now / "savedGame.dat"), "old record") << "the newer record is never replaced";
    EXPECT_TRUE(world.GetLog().Lines().empty());

    fs::remove(old / "savedGame.dat");
    (void)LocateDesktopDataFolder();
    EXPECT_FALSE(fs::exists(scratch / "share" / "Plimble")) << "the emptied old folders are removed";
}

TEST_F(DesktopDataFolderTest, FallsBackToAFreshTemporaryFolderWithAWarning) {
    std::ofstream(scratch / "share") << "a file where the folder should be";
    const std::string folder = LocateDesktopDataFolder();
    EXPECT_EQ(fs::path(folder).parent_path(), scratch / "tmp");
    EXPECT_TRUE(fs::path(folder).filename().string().starts_with("plimble-data-")) << folder;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_NE(LocateDesktopDataFolder(), folder) << "each run has its own";
    ASSERT_EQ(world.GetLog().Lines().size(), 2u);
    EXPECT_NE(world.GetLog().Lines()[0].find("[system] warning: the system gave no data folder"), std::string::npos);
    EXPECT_NE(world.GetLog().Lines()[0].find(folder), std::string::npos);
}

// A data folder that cannot be used is said as the game starts, not at the first save, which
// may come long after: in the log, and with the folder's name on the console. The game runs
// on a temporary folder of its own.
TEST_F(DesktopDataFolderTest, AFolderThatCannotBeUsedIsReportedAtTheStart) {
    std::ofstream(scratch / "file") << "a file where the folder should be";
    struct Case {
        fs::path folder;
        std::string reason;  // empty for a folder that can be used
    };
    const std::vector<Case> cases = {
        {scratch / "fine", ""},
        {scratch / "file", "it is not a folder"},
        {scratch / "file" / "under", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        World game;
        Options options;
        options.headless = true;
        options.dataDir = c.folder.string();
        options.logFile = (scratch / "log.txt").string();
        ::testing::internal::CaptureStderr();
        std::string used;
        {
            GameSetup setup(game, options);
            used = game.GetServices().dataFolder->Path();
            EXPECT_TRUE(fs::is_directory(used));
        }
        const std::string console = ::testing::internal::GetCapturedStderr();
        std::ifstream logFile(options.logFile);
        const std::string log{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
        if (c.reason.empty()) {
            EXPECT_EQ(log.find("cannot be used"), std::string::npos) << log;
            EXPECT_EQ(console.find("cannot be used"), std::string::npos) << console;
            continue;
        }
        const std::string problem = " cannot be used (" + c.reason + "); the game runs but nothing it saves is kept\n";
        EXPECT_EQ(log, "0.000 [system] warning: the data folder" + problem);
        EXPECT_NE(console.find("data folder: " + c.folder.string() + problem), std::string::npos) << console;
        // The run saves in a folder of its own instead, which goes with it.
        EXPECT_EQ(fs::path(used).parent_path(), scratch / "tmp");
        EXPECT_FALSE(fs::exists(used));
    }
}

}  // namespace
}  // namespace plimble
