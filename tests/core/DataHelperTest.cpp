// The saved record's file: first launch, saving and loading, damaged files set aside, saves
// that fail, and saves cut short by a killed process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "NrbfFixtures.h"
#include "TestWorld.h"
#include "core/DataHelper.h"
#include "core/nrbf/GameDataNrbf.h"
#include "platform/content/FieldCodec.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace plimble::testing;

GameData FullRecord() { return {7, true, false, false, 12, "abc", "market://details?id=abc", true}; }

// Record n of a series: every member derived from n, strings of lengths that vary with n,
// so that a record torn between two saves cannot pass for one of them.
GameData NumberedRecord(int32_t n) {
    return {n,
            n % 2 == 0,
            n % 3 == 0,
            n % 5 == 0,
            n * 7,
            std::string(static_cast<size_t>(n % 50), 'f') + std::to_string(n),
            "market://details?id=" + std::string(static_cast<size_t>((n * 13) % 300), 'u') + std::to_string(n),
            n % 7 == 0};
}

class DataHelperTest : public ::testing::Test {
protected:
    DataHelperTest() { world->GetServices().dataFolder = std::make_unique<DataFolder>(folder.Path()); }

    [[nodiscard]] std::string In(const std::string& name) const { return folder.Path() + "/" + name; }
    [[nodiscard]] std::string SavedFile() const { return In("savedGame.dat"); }
    [[nodiscard]] std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.Path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    [[nodiscard]] const std::vector<std::string>& Log() { return world->GetLog().Lines(); }

    // Runs `body` in a child process and gives its exit status (-1 if it did not exit).
    static int InChild(const std::function<int()>& body) {
        pid_t pid = fork();
        if (pid < 0) return -1;
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ScratchFolder folder;
    TestWorld world;
};

TEST_F(DataHelperTest, FirstLaunchStartsFreshQuietly) {
    EXPECT_EQ(DataHelper::FilePath(), folder.Path() + "/savedGame.dat");
    EXPECT_EQ(DataHelper::Load(), GameData{});
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_THAT(Files(), IsEmpty());
}

TEST_F(DataHelperTest, ASavedRecordLoadsBackAsItWas) {
    GameData emptyTexts = FullRecord();
    emptyTexts.inHouseFileId.clear();
    emptyTexts.inHouseAdURL.clear();
    for (const GameData& d : {FullRecord(), emptyTexts, NumberedRecord(299)}) {
        ASSERT_TRUE(DataHelper::Save(d));
        EXPECT_EQ(ReadFileBytes(SavedFile()), GameDataNrbf::Write(d, kGameRecordLibrary));
        EXPECT_EQ(DataHelper::Load(), d);
    }
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_THAT(Files(), ElementsAre("savedGame.dat"));
}

TEST_F(DataHelperTest, SavingTwiceLeavesOnlyTheSecondRecord) {
    GameData first = NumberedRecord(299);  // the longer of the two
    GameData second = FullRecord();
    ASSERT_TRUE(DataHelper::Save(first));
    ASSERT_TRUE(DataHelper::Save(second));
    EXPECT_EQ(ReadFileBytes(SavedFile()), GameDataNrbf::Write(second, kGameRecordLibrary));
    EXPECT_EQ(DataHelper::Load(), second);
    EXPECT_THAT(Files(), ElementsAre("savedGame.dat"));
}

TEST_F(DataHelperTest, AStoredRecordOfAnotherShapeKeepsWhatItHas) {
    for (const char* file : {"extras_start.bin", "extra_nested.bin", "reordered.bin", "missing_late.bin"}) {
        SCOPED_TRACE(file);
        const NrbfFixture& f = NrbfFixtureNamed(file);
        WriteFileBytes(SavedFile(), f.bytes);
        EXPECT_EQ(DataHelper::Load(), f.expect);
    }
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(DataHelperTest, AnUnreadableFileIsSetAsideAndTheGameStartsFresh) {
    std::vector<uint8_t> full = GameDataNrbf::Write(FullRecord(), kGameRecordLibrary);
    // A sound stream whose root is of another class: the class name patched to "NameData".
    std::vector<uint8_t> otherClass = full;
    const std::string name = "GameData";
    std::search(otherClass.begin(), otherClass.end(), name.begin(), name.end())[0] = 'N';
    struct Case {
        const char* about;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"garbage", {'h', 'e', 'l', 'l', 'o'}, "(at byte 0: not a serialization stream (it starts with byte 104, not 0))"},
        {"a save cut short", std::vector<uint8_t>(full.begin(), full.begin() + 100), "the stream ends too soon"},
        {"another class", otherClass, "(the root object is a \"NameData\", not a GameData)"},
        {"a file too large to be a record", std::vector<uint8_t>((1 << 20) + 1, 0), "(it is larger than 1048576 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        world->GetLog().ClearLines();
        WriteFileBytes(SavedFile(), c.bytes);
        EXPECT_EQ(DataHelper::Load(), GameData{});
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_THAT(Log()[0], StartsWith("0.000 [record] savedGame.dat could not be read ("));
        EXPECT_THAT(Log()[0], HasSubstr(c.reason));
        EXPECT_THAT(Log()[0], EndsWith("); starting with a fresh record"));
        // The damaged file stays, replacing an older one, so that the next save keeps a copy.
        EXPECT_THAT(Files(), ElementsAre("savedGame.dat.bad"));
        EXPECT_EQ(ReadFileBytes(In("savedGame.dat.bad")), c.bytes);
    }
    ASSERT_TRUE(DataHelper::Save(FullRecord()));
    EXPECT_EQ(DataHelper::Load(), FullRecord());
}

TEST_F(DataHelperTest, AFolderInPlaceOfTheFileIsSetAsideToo) {
    fs::create_directory(SavedFile());
    EXPECT_EQ(DataHelper::Load(), GameData{});
    EXPECT_THAT(Log(), ElementsAre("0.000 [record] savedGame.dat could not be read (it is not a regular file); "
                                   "starting with a fresh record"));
    EXPECT_TRUE(fs::is_directory(In("savedGame.dat.bad")));
    EXPECT_TRUE(DataHelper::Save(FullRecord()));
}

// Each failure is made in a child process: one that may not write the folder (a user other
// than root, since root writes anywhere), and one whose files may not grow (a full disk).
TEST_F(DataHelperTest, AFailedSaveKeepsTheOldFileAndReportsFalse) {
    ASSERT_TRUE(DataHelper::Save(FullRecord()));
    const std::vector<uint8_t> old = ReadFileBytes(SavedFile());
    constexpr int kSaved = 1, kNoLine = 2, kCannotDropRoot = 3;
    auto saveFails = [&] {
        world->GetLog().ClearLines();
        bool saved = DataHelper::Save(NumberedRecord(299));
        bool logged = Log().size() == 1 && Log()[0].starts_with("0.000 [record] savedGame.dat could not be saved (");
        return (saved ? kSaved : 0) | (logged ? 0 : kNoLine);
    };
    struct Case {
        const char* about;
        std::function<bool()> prepare;  // in the child; false if it cannot be done
    };
    const std::vector<Case> cases = {
        {"a read-only folder",
         [&] {
             chmod(folder.Path().c_str(), 0555);
             constexpr uid_t kNobody = 65534;
             return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
         }},
        {"a full disk",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             constexpr rlim_t kRoomBytes = 100;  // less than a record
             rlimit limit{kRoomBytes, kRoomBytes};
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        int status = InChild([&] { return c.prepare() ? saveFails() : kCannotDropRoot; });
        chmod(folder.Path().c_str(), 0700);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFileBytes(SavedFile()), old);
        EXPECT_THAT(Files(), ElementsAre("savedGame.dat"));
    }
}

TEST_F(DataHelperTest, WithoutADataFolderNothingIsReadOrWritten) {
    world->GetServices().dataFolder = std::make_unique<DataFolder>();
    bool rootFileBefore = fs::exists("/savedGame.dat");
    EXPECT_EQ(DataHelper::Load(), GameData{});
    EXPECT_FALSE(DataHelper::Save(FullRecord()));
    EXPECT_THAT(Log(), ElementsAre("0.000 [record] savedGame.dat could not be saved (there is no data folder)"));
    EXPECT_EQ(fs::exists("/savedGame.dat"), rootFileBefore);
}

// A child saves record after record until it is killed at a random moment; whatever the
// moment, the file then holds a whole record: the one before the child ran, or one it saved.
TEST_F(DataHelperTest, AKilledSaveLeavesTheOldRecordOrANewOne) {
    constexpr int kKills = 40;
    constexpr int kMaxDelayMicroseconds = 4000;
    constexpr auto kTimeLimit = std::chrono::seconds(20);
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 random(7);
    int32_t stored = 1;
    ASSERT_TRUE(DataHelper::Save(NumberedRecord(stored)));
    int32_t next = 2;
    int changed = 0;
    for (int kill = 0; kill < kKills && std::chrono::steady_clock::now() - start < kTimeLimit; ++kill) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0) << "cannot fork";  // never kill(-1): that signals every process
        if (pid == 0) {
            for (int32_t n = next;; ++n) (void)DataHelper::Save(NumberedRecord(n));
        }
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, kMaxDelayMicroseconds)(random)));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        GameData loaded = DataHelper::Load();
        ASSERT_THAT(Log(), IsEmpty()) << "after kill " << kill;
        ASSERT_TRUE(loaded.timesPlayed == stored || loaded.timesPlayed >= next) << loaded.timesPlayed;
        ASSERT_EQ(loaded, NumberedRecord(loaded.timesPlayed));
        changed += loaded.timesPlayed != stored;
        stored = loaded.timesPlayed;
        next = std::max(next, stored + 1) + 100000;  // each child's records are new ones
    }
    EXPECT_GT(changed, 0);  // some children got as far as a save
}

TEST(GameData, DumpsItsEightMembersByName) {
    EXPECT_EQ(FieldCodec<GameData>::Write(FullRecord()).dump(),
              R"({"timesPlayed":7,"isRateUs":true,"isRateUsNever":false,"isChildLockOff":false,)"
              R"("inHouseAdNumber":12,"inHouseFileId":"abc","inHouseAdURL":"market://details?id=abc",)"
              R"("isInHouseAdClicked":true})");
}

}  // namespace
}  // namespace plimble
