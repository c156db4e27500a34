#pragma once
// DurableFile::Replace on a thread of its own, so that the flush to the disk (a few
// milliseconds, and tens of them on a busy machine) holds up no frame. Each file still goes
// through a temporary file and a rename, so a process stopped at any moment leaves its old
// content or a new one.
//
// Writes are done one at a time in the order they were asked for. A write still waiting
// when another of the same file is asked for right after it is dropped for the newer one,
// which alone is reported: the file ends the same either way. Outcomes are reported on the
// thread that calls Report or Flush (the main thread, at a frame boundary), never on the
// writer's, in the order of the writes.
//
// A process made by fork() has no writer thread: it makes writers of its own.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plimble {

class DurableWriter {
public:
    // "" when the file holds the new bytes, otherwise why it still holds the old ones.
    using Outcome = std::function<void(const std::string& failure)>;

    DurableWriter() = default;
    // Completes the writes asked for; their outcomes go unreported.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Asks for DurableFile::Replace(path, bytes); `outcome` is called at the first report
    // after it is done.
    void Replace(std::string path, std::vector<uint8_t> bytes, Outcome outcome);
    // Returns once no write of `path` is waiting or under way, so that a read sees the
    // latest bytes asked for.
    void WaitFor(const std::string& path);
    // Calls the outcomes of the writes done so far. While reports wait (the default), it first
    // waits for every write asked for, so that each outcome comes at the first report after
    // its write was asked for, whatever the disk's speed: the log of a run on simulated time
    // stays the same from run to run.
    void Report();
    // Waits for every write asked for, then reports: before the process ends.
    void Flush();
    // False where frames follow the wall clock and must not wait for the disk.
    void SetReportsWait(bool waits) { reportsWait_ = waits; }
    // From now on every write is reported failed with `why` and touches no file: for a folder
    // where a write would leave files behind. Before the first write, on the main thread.
    void Refuse(std::string why) { refusal_ = std::move(why); }
    [[nodiscard]] const std::string& Refusal() const { return refusal_; }

private:
    struct Job {
        std::string path;
        std::vector<uint8_t> bytes;
        Outcome outcome;
    };
    struct Done {
        Outcome outcome;
        std::string failure;
    };

    void Work();
    // Calls the outcomes of the writes done, after waiting for all of them if asked.
    void Deliver(bool waitsForAll);
    static std::string Write(const Job& job);
    // With the lock held.
    [[nodiscard]] bool IsIdle() const { return queue_.empty() && !isBusy_; }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::string busyPath_;  // the file being written, while isBusy_
    bool isBusy_ = false;
    std::vector<Done> done_;
    bool isStopping_ = false;
    bool reportsWait_ = true;
    std::string refusal_;
    std::thread thread_;  // started by the first write
};

}  // namespace plimble
