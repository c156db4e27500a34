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
#include "testing/ScratchFolder.h"
#include "TestWorld.h"
#include "core/DataHelper.h"
#include "core/nrbf/GameDataNrbf.h"
#include "platform/content/FieldCodec.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableWriter.h"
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
        DataHelper::Save(d);
        EXPECT_EQ(DataHelper::Load(), d);
        EXPECT_EQ(ReadFileBytes(SavedFile()), GameDataNrbf::Write(d, kGameRecordLibrary));
    }
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_THAT(Files(), ElementsAre("savedGame.dat"));
}

TEST_F(DataHelperTest, SavingTwiceLeavesOnlyTheSecondRecord) {
    GameData first = NumberedRecord(299);  // the longer of the two
    GameData second = FullRecord();
    DataHelper::Save(first);
    DataHelper::Save(second);
    EXPECT_EQ(DataHelper::Load(), second);
    EXPECT_EQ(ReadFileBytes(SavedFile()), GameDataNrbf::Write(second, kGameRecordLibrary));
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
    // One after another: each damaged file is kept under a name of its own, and every copy
    // kept before stays as it was.
    std::vector<std::string> kept;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.about);
        world->GetLog().ClearLines();
        WriteFileBytes(SavedFile(), c.bytes);
        EXPECT_EQ(DataHelper::Load(), GameData{});
        kept.push_back("savedGame.dat.bad" + (i == 0 ? std::string() : std::to_string(i)));
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_THAT(Log()[0], StartsWith("0.000 [record] savedGame.dat could not be read ("));
        EXPECT_THAT(Log()[0], HasSubstr(c.reason));
        EXPECT_THAT(Log()[0], EndsWith("); starting with a fresh record (the damaged file is kept as " + kept.back() + ")"));
        EXPECT_EQ(Files(), kept);
        for (size_t k = 0; k <= i; ++k) EXPECT_EQ(ReadFileBytes(In(kept[k])), cases[k].bytes) << kept[k];
    }
    DataHelper::Save(FullRecord());
    EXPECT_EQ(DataHelper::Load(), FullRecord());
}

TEST_F(DataHelperTest, AFolderInPlaceOfTheFileIsSetAsideToo) {
    fs::create_directory(SavedFile());
    EXPECT_EQ(DataHelper::Load(), GameData{});
    EXPECT_THAT(Log(), ElementsAre("0.000 [record] savedGame.dat could not be read (it is not a regular file); "
                                   "starting with a fresh record (the damaged file is kept as savedGame.dat.bad)"));
    EXPECT_TRUE(fs::is_directory(In("savedGame.dat.bad")));
    DataHelper::Save(FullRecord());
    EXPECT_EQ(DataHelper::Load(), FullRecord());
}

TEST_F(DataHelperTest, ALinkInPlaceOfTheFileIsNotFollowedButSetAside) {
    WriteFileBytes(In("elsewhere.dat"), GameDataNrbf::Write(FullRecord(), kGameRecordLibrary));
    fs::create_symlink(In("elsewhere.dat"), SavedFile());
    EXPECT_EQ(DataHelper::Load(), GameData{});
    EXPECT_THAT(Log(), ElementsAre("0.000 [record] savedGame.dat could not be read (it is a symbolic link); "
                                   "starting with a fresh record (the damaged file is kept as savedGame.dat.bad)"));
    EXPECT_TRUE(fs::is_symlink(In("savedGame.dat.bad")));
}

// Ten copies are the most kept; past them the damaged file stays where it is, and no save
// replaces it until a copy is moved away and the next start sets it aside.
TEST_F(DataHelperTest, PastTenCopiesTheDamagedFileStaysAndIsNotSavedOver) {
    std::vector<std::string> kept;
    for (int n = 0; n < 10; ++n) {
        kept.push_back("savedGame.dat.bad" + (n == 0 ? std::string() : std::to_string(n)));
        WriteFileBytes(In(kept.back()), {static_cast<uint8_t>('a' + n)});
    }
    const std::vector<uint8_t> damaged = {'h', 'e', 'l', 'l', 'o'};
    WriteFileBytes(SavedFile(), damaged);
    EXPECT_EQ(DataHelper::Load(), GameData{});
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_THAT(Log()[0], EndsWith("; starting with a fresh record; the damaged file cannot be moved aside (10 damaged "
                                   "records are kept already, savedGame.dat.bad to savedGame.dat.bad9), so it stays as "
                                   "savedGame.dat and is not saved over"));
    DataHelper::Save(FullRecord());
    world->GetServices().writer->Flush();
    EXPECT_EQ(Log().back(), "0.000 [record] savedGame.dat could not be saved (the damaged file there is kept)");
    EXPECT_EQ(ReadFileBytes(SavedFile()), damaged);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(ReadFileBytes(In(kept[static_cast<size_t>(n)])), std::vector<uint8_t>{static_cast<uint8_t>('a' + n)});

    fs::remove(In("savedGame.dat.bad4"));
    EXPECT_EQ(DataHelper::Load(), GameData{});
    EXPECT_EQ(ReadFileBytes(In("savedGame.dat.bad4")), damaged);
    DataHelper::Save(FullRecord());
    EXPECT_EQ(DataHelper::Load(), FullRecord());
}

// The folder refuses the move (a user other than root may not write it, since root writes
// anywhere); once it may be written again, a save must still leave the damaged file alone.
TEST_F(DataHelperTest, ADamagedFileThatCannotBeMovedAsideIsNotSavedOver) {
    const std::vector<uint8_t> damaged = {'h', 'e', 'l', 'l', 'o'};
    WriteFileBytes(SavedFile(), damaged);
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.Path().c_str(), kNobody, kNobody), 0);
    }
    constexpr int kSaved = 1, kNoLine = 2, kCannotDropRoot = 4, kMoved = 8;
    int status = InChild([&] {
        chmod(folder.Path().c_str(), 0555);
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return kCannotDropRoot;
        GameData loaded = DataHelper::Load();
        bool logged = Log().size() == 1 && Log()[0].ends_with("; the damaged file cannot be moved aside (Permission denied), "
                                                              "so it stays as savedGame.dat and is not saved over");
        chmod(folder.Path().c_str(), 0700);
        DataHelper::Save(FullRecord());
        world->GetServices().writer->Flush();
        bool saved = Log().size() != 2 || !Log()[1].ends_with("could not be saved (the damaged file there is kept)");
        bool moved = loaded != GameData{} || !fs::exists(SavedFile());
        return (saved ? kSaved : 0) | (logged ? 0 : kNoLine) | (moved ? kMoved : 0);
    });
    chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes(SavedFile()), damaged);
    EXPECT_THAT(Files(), ElementsAre("savedGame.dat"));
}

// What a stale temporary name holds (an older build's leftover, a folder, a link to a file
// elsewhere) neither blocks the save nor is written through; none of it is removed.
TEST_F(DataHelperTest, AnythingAtTheOldTemporaryNameLeavesTheSaveAlone) {
    ScratchFolder elsewhere;
    const std::string outside = elsewhere.Path() + "/outside";
    WriteFileBytes(outside, {'o', 'k'});
    struct Case {
        const char* about;
        std::function<void(const std::string&)> plant;
    };
    const std::vector<Case> cases = {
        {"a file", [](const std::string& at) { WriteFileBytes(at, {'x'}); }},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }},
        {"a link to a file elsewhere", [&](const std::string& at) { fs::create_symlink(outside, at); }},
        {"a link to nothing", [&](const std::string& at) { fs::create_symlink(elsewhere.Path() + "/none", at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        const std::string stale = In("savedGame.dat.tmp");
        c.plant(stale);
        DataHelper::Save(FullRecord());
        EXPECT_EQ(DataHelper::Load(), FullRecord());
        EXPECT_THAT(Files(), ElementsAre("savedGame.dat", "savedGame.dat.tmp"));
        EXPECT_EQ(ReadFileBytes(outside), (std::vector<uint8_t>{'o', 'k'}));
        EXPECT_FALSE(fs::exists(elsewhere.Path() + "/none"));
        fs::remove(stale);
    }
    EXPECT_THAT(Log(), IsEmpty());
}

// Each failure is made in a child process: one that may not write the folder (a user other
// than root, since root writes anywhere), and one whose files may not grow (a full disk).
// The child is a game of its own, with its own writer: the parent's thread is not in it.
TEST_F(DataHelperTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
    DataHelper::Save(FullRecord());
    ASSERT_EQ(DataHelper::Load(), FullRecord());
    const std::vector<uint8_t> old = ReadFileBytes(SavedFile());
    constexpr int kNoLine = 2, kCannotDropRoot = 3;
    auto saveFails = [&] {
        TestWorld own;
        own->GetServices().dataFolder = std::make_unique<DataFolder>(folder.Path());
        DataHelper::Save(NumberedRecord(299));
        const bool early = !own->GetLog().Lines().empty();
        own->GetServices().writer->Flush();
        const std::vector<std::string>& lines = own->GetLog().Lines();
        bool logged = !early && lines.size() == 1 &&
                      lines[0].starts_with("0.000 [record] savedGame.dat could not be saved (cannot ");
        return logged ? 0 : kNoLine;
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
    DataHelper::Save(FullRecord());
    EXPECT_THAT(Log(), ElementsAre("0.000 [record] savedGame.dat could not be saved (there is no data folder)"));
    EXPECT_EQ(fs::exists("/savedGame.dat"), rootFileBefore);
}

// A child saves record after record until it is killed at a random moment; whatever the
// moment, the file then holds a whole record: the one before the child ran, or one it saved.
TEST_F(DataHelperTest, AKilledSaveLeavesTheOldRecordOrANewOne) {
    constexpr int kKills = 40;
    constexpr int kMaxDelayMicroseconds = 4000;
    constexpr auto kTimeLimit = std::chrono::seconds(20);
    // Far more often than a game saves, so the writer always has a save waiting; with no pause
    // at all the child's main thread takes the lock so often that on a loaded machine its
    // writer could finish nothing before the kill.
    constexpr useconds_t kSaveIntervalMicroseconds = 100;
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 random(7);
    int32_t stored = 1;
    DataHelper::Save(NumberedRecord(stored));
    ASSERT_EQ(DataHelper::Load(), NumberedRecord(stored));
    int32_t next = 2;
    int changed = 0;
    for (int kill = 0; kill < kKills && std::chrono::steady_clock::now() - start < kTimeLimit; ++kill) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0) << "cannot fork";  // never kill(-1): that signals every process
        if (pid == 0) {
            // A game of its own: the parent's writer thread is not in the child.
            TestWorld own;
            own->GetServices().dataFolder = std::make_unique<DataFolder>(folder.Path());
            for (int32_t n = next;; ++n) {
                DataHelper::Save(NumberedRecord(n));
                usleep(kSaveIntervalMicroseconds);
            }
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
    // What the killed saves left half-written is gone after the next load.
    EXPECT_THAT(Files(), ElementsAre("savedGame.dat"));
}

TEST(GameData, DumpsItsEightMembersByName) {
    EXPECT_EQ(FieldCodec<GameData>::Write(FullRecord()).dump(),
              R"({"timesPlayed":7,"isRateUs":true,"isRateUsNever":false,"isChildLockOff":false,)"
              R"("inHouseAdNumber":12,"inHouseFileId":"abc","inHouseAdURL":"market://details?id=abc",)"
              R"("isInHouseAdClicked":true})");
}

}  // namespace
}  // namespace plimble
