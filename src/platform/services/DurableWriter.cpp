/*
 * Runs DurableFile::Replace jobs on one worker thread, started by the first write. Replace queues
 * a job, Work takes it off the front and writes it with the lock released, and Deliver runs the
 * outcomes on its caller's thread. One mutex guards the queue, the busy mark and the finished
 * list; one condition variable wakes both the worker and those who wait for it.
 */
#include "platform/services/DurableWriter.h"

#include <exception>
#include <system_error>
#include <utility>

#include "platform/services/DurableFile.h"

namespace plimble {

DurableWriter::~DurableWriter() {
    {
        // Set under the lock, or the flag could change between the worker's check and its sleep,
        // and the join would never end.
        std::lock_guard lock(mutex_);
        isStopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DurableWriter::Replace(std::string path, std::vector<uint8_t> bytes, Outcome outcome) {
    Job job{std::move(path), std::move(bytes), std::move(outcome)};
    std::unique_lock lock(mutex_);
    if (!refusal_.empty()) {
        done_.push_back({std::move(job.outcome), refusal_});
        return;
    }
    // Only the last job is compared, which keeps the order: A, B, A stays three writes, while A,
    // B, B becomes two.
    if (!queue_.empty() && queue_.back().path == job.path) {
        queue_.back() = std::move(job);  // not begun yet: the newer bytes are written instead
        return;
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&DurableWriter::Work, this);
        } catch (const std::system_error&) {
            // No thread to be had (a process at its limit, a build without threads): the
            // write is still made, here.
            lock.unlock();
            std::string failure = Write(job);
            lock.lock();
            done_.push_back({std::move(job.outcome), std::move(failure)});
            return;
        }
    }
    queue_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void DurableWriter::WaitFor(const std::string& path) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        if (isBusy_ && busyPath_ == path) return false;
        for (const Job& job : queue_)
            if (job.path == path) return false;
        return true;
    });
}

void DurableWriter::Report() { Deliver(reportsWait_); }

void DurableWriter::Flush() { Deliver(true); }

void DurableWriter::Deliver(bool waitsForAll) {
    std::vector<Done> done;
    {
        std::unique_lock lock(mutex_);
        if (waitsForAll) changed_.wait(lock, [&] { return IsIdle(); });
        done.swap(done_);
    }
    // Run without the lock, so that an outcome may itself call Replace.
    for (Done& d : done)
        if (d.outcome) d.outcome(d.failure);
}

void DurableWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return isStopping_ || !queue_.empty(); });
        // Leaves only on an empty queue, so a stop still writes what is waiting.
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        isBusy_ = true;
        busyPath_ = job.path;
        lock.unlock();
        std::string failure = Write(job);
        lock.lock();
        isBusy_ = false;
        // Added under the same hold of the lock that clears the busy mark: whoever sees the writer
        // idle also finds this outcome.
        done_.push_back({std::move(job.outcome), std::move(failure)});
        changed_.notify_all();
    }
}

std::string DurableWriter::Write(const Job& job) {
    try {
        DurableFile::Replace(job.path, job.bytes);
    } catch (const std::exception& e) {
        // DurableFileError says what failed; anything else (no memory) is a failure too.
        const std::string what = e.what();
        return what.empty() ? "the write failed" : what;
    }
    return {};
}

}  // namespace plimble
