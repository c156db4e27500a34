// The background writer: writes land in the order asked for with the latest winning, a reader
// of a file waits for its write, outcomes come on the reporting thread (at the first report
// when reports wait), failures are reported as failures, and nothing asked for is lost when
// the writer ends. A process killed mid-write is tested through the record and the
// preferences (tests/faults/KilledSaveTest.cpp).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/NrbfFixtures.h"
#include "testing/ScratchFolder.h"
#include "platform/services/DurableWriter.h"

namespace plimble {
namespace {

using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using namespace plimble::testing;

std::vector<uint8_t> Numbered(int n, size_t size = 64) { return std::vector<uint8_t>(size, static_cast<uint8_t>(n)); }

struct Reported {
    std::string file;
    int n;
    std::string failure;
    bool onCaller;
};

class DurableWriterTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string In(const std::string& name) const { return folder.Path() + "/" + name; }
    // Asks for write n of `name`, noting its outcome.
    void Write(DurableWriter& writer, const std::string& name, int n, size_t size = 64) {
        writer.Replace(In(name), Numbered(n, size), [this, name, n](const std::string& failure) {
            reported.push_back({name, n, failure, std::this_thread::get_id() == caller});
        });
    }

    ScratchFolder folder;
    std::thread::id caller = std::this_thread::get_id();
    std::vector<Reported> reported;
};

// Two files written in turns, then one of them fifty times in a row: each ends with its last
// bytes, and every write reported (those in a row may give way to a later one) came in
// order, on this thread, as a success.
TEST_F(DurableWriterTest, WritesLandInOrderAndTheLatestWins) {
    DurableWriter writer;
    for (int n = 1; n <= 100; ++n) Write(writer, n % 2 ? "a" : "b", n);
    for (int n = 101; n <= 150; ++n) Write(writer, "a", n);
    writer.Flush();
    EXPECT_EQ(ReadFileBytes(In("a")), Numbered(150));
    EXPECT_EQ(ReadFileBytes(In("b")), Numbered(100));
    ASSERT_GE(reported.size(), 101u);  // the turns give way to nothing
    for (size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(reported[i].failure, "") << reported[i].n;
        EXPECT_TRUE(reported[i].onCaller) << reported[i].n;
        if (i > 0) {
            EXPECT_LT(reported[i - 1].n, reported[i].n);
        }
    }
    EXPECT_EQ(reported.back().n, 150);
}

// A write of a megabyte takes its time to reach the disk; the reader waits for it, and for
// nothing of another file.
TEST_F(DurableWriterTest, AReaderOfAFileWaitsForItsWrite) {
    constexpr size_t kLarge = size_t{1} << 20;
    DurableWriter writer;
    for (int n = 1; n <= 5; ++n) {
        Write(writer, "large", n, kLarge);
        writer.WaitFor(In("large"));
        EXPECT_EQ(ReadFileBytes(In("large")), Numbered(n, kLarge));
    }
    Write(writer, "large", 6, kLarge);
    writer.WaitFor(In("other"));
    writer.WaitFor(In("large"));
    EXPECT_EQ(ReadFileBytes(In("large")), Numbered(6, kLarge));
}

// A waiting report gives each outcome at the first report after the write was asked for,
// however slow the disk; one that does not wait gives what is done, and a flush the rest.
TEST_F(DurableWriterTest, WaitingReportsGiveEachOutcomeAtTheFirstReport) {
    DurableWriter writer;
    for (int n = 1; n <= 3; ++n) {
        Write(writer, "file", n);
        writer.Report();
        ASSERT_EQ(reported.size(), static_cast<size_t>(n));
        EXPECT_EQ(reported.back().n, n);
    }
    writer.SetReportsWait(false);
    Write(writer, "file", 4, size_t{1} << 20);
    writer.Report();
    writer.Flush();
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported.back().n, 4);
    writer.Report();
    EXPECT_EQ(reported.size(), 4u);
}

// A write that cannot be made is reported with DurableFile's reason, in its place among the
// others, and leaves the file as it was.
TEST_F(DurableWriterTest, AFailedWriteIsReportedAsAFailure) {
    WriteFileBytes(In("kept"), Numbered(1));
    DurableWriter writer;
    Write(writer, "missing/file", 2);
    Write(writer, "kept", 3);
    writer.Flush();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].file, "missing/file");
    EXPECT_THAT(reported[0].failure,
                MatchesRegex("cannot create .*/missing/file\\.tmp-[0-9a-f]{8}: No such file or directory"));
    EXPECT_EQ(reported[1].failure, "");
    EXPECT_EQ(ReadFileBytes(In("kept")), Numbered(3));
}

// Ending the writer completes what was asked for, without reporting it (the reporter may be
// gone by then).
TEST_F(DurableWriterTest, EndingCompletesEveryWriteAskedFor) {
    {
        DurableWriter writer;
        for (int n = 1; n <= 3; ++n) Write(writer, "f" + std::to_string(n), n, size_t{1} << 16);
    }
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ReadFileBytes(In("f" + std::to_string(n))), Numbered(n, size_t{1} << 16));
    EXPECT_THAT(reported, IsEmpty());
}

}  // namespace
}  // namespace plimble
