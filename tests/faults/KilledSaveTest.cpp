// The process killed in the middle of saving, at many random moments, for each file the game
// replaces: the saved record and the preferences. Whatever the moment, the file then reads
// as the one before or as one of the saves, never as something broken, and the next start
// removes what the cut-short saves left beside it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/DataHelper.h"
#include "testing/ScratchFolder.h"
#include "core/Preferences.h"
#include "platform/content/Json.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Record n of a series: every member derived from n, strings whose lengths vary with n, so
// that a record torn between two saves cannot pass for either.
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

Preferences NumberedPreferences(int32_t n) { return {n % 2 == 0, n % 4 < 2}; }

struct Store {
    const char* name;
    const char* file;
    std::function<void(int32_t n)> save;
    // The number of the save that the file holds (for the preferences, any save of the same
    // switches), or -1 when what it holds is no save at all.
    std::function<int32_t()> load;
};

const Store kStores[] = {
    {"record", "savedGame.dat", [](int32_t n) { DataHelper::Save(NumberedRecord(n)); },
     [] {
         const GameData loaded = DataHelper::Load();
         return loaded == NumberedRecord(loaded.timesPlayed) ? loaded.timesPlayed : -1;
     }},
    {"preferences", "preferences.json", [](int32_t n) { Preferences::Save(NumberedPreferences(n)); },
     [] {
         const Preferences loaded = Preferences::Load();
         for (int32_t n = 0; n < 4; ++n)
             if (loaded == NumberedPreferences(n)) return n;
         return int32_t{-1};
     }},
};

class KilledSaves : public ::testing::TestWithParam<Store> {
protected:
    KilledSaves() { world->GetServices().dataFolder = std::make_unique<DataFolder>(folder.Path()); }

    [[nodiscard]] std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.Path())) names.push_back(e.path().filename().string());
        return names;
    }

    testing::ScratchFolder folder;
    testing::TestWorld world;
};

void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

// A child saves again and again until it is killed at a random moment; the next start reads
// the file. The child is a game of its own, whose writer thread does the writes while its
// main thread asks for more, so the kill falls anywhere in a write. The preferences take four
// values only, so their check is that the file reads cleanly, as one of them.
TEST_P(KilledSaves, LeaveTheOldFileOrANewOneAndNoLeftovers) {
    const Store& store = GetParam();
    constexpr int kKills = 60;
    constexpr int kMaxDelayMicroseconds = 3000;
    constexpr auto kTimeLimit = std::chrono::seconds(20);
    // Far more often than a game saves, so the writer always has a save waiting; with no pause
    // at all the child's main thread takes the lock so often that on a loaded machine its
    // writer could finish nothing before the kill.
    constexpr useconds_t kSaveIntervalMicroseconds = 100;
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 random(11);
    int32_t stored = 1;
    store.save(stored);
    ASSERT_EQ(store.load(), stored);
    int32_t next = 2;
    int changed = 0;
    for (int kill = 0; kill < kKills && std::chrono::steady_clock::now() - start < kTimeLimit; ++kill) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0) << "cannot fork";  // never kill(-1): that signals every process
        if (pid == 0) {
            testing::TestWorld own;
            own->GetServices().dataFolder = std::make_unique<DataFolder>(folder.Path());
            // One save finished before the random moment starts, so that on a loaded machine,
            // where the child may not even run within the delay, it still gets as far as one.
            store.save(next);
            own->GetServices().writer->Flush();
            if (write(started[1], "s", 1) != 1) _exit(1);
            for (int32_t n = next + 1;; ++n) {
                store.save(n);
                usleep(kSaveIntervalMicroseconds);
            }
        }
        close(started[1]);
        char byte = 0;
        const bool isStarted = read(started[0], &byte, 1) == 1;
        close(started[0]);
        ASSERT_TRUE(isStarted) << "the child did not start saving";
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, kMaxDelayMicroseconds)(random)));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        world->GetLog().ClearLines();
        const int32_t loaded = store.load();
        ASSERT_THAT(world->GetLog().Lines(), IsEmpty()) << "after kill " << kill;
        ASSERT_NE(loaded, -1) << "after kill " << kill;
        ASSERT_THAT(Files(), ElementsAre(store.file)) << "after kill " << kill;
        changed += loaded != stored;
        stored = loaded;
        next += 100000;  // each child's saves are new ones
    }
    EXPECT_GT(changed, 0) << "no child got as far as a save";
}

INSTANTIATE_TEST_SUITE_P(EachFile, KilledSaves, ::testing::ValuesIn(kStores),
                         [](const ::testing::TestParamInfo<Store>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace plimble
