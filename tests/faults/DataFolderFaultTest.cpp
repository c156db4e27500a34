// The game on a data folder it cannot keep anything in: a read-only file system, a full one,
// a file where the folder should be, and an append-only folder. Root ignores file permissions (and CI runs as root),
// so the file system's refusals are made by the kernel itself: a seccomp filter in a child
// process answers every change to the file system with EROFS, or every flush of a file with
// ENOSPC. The game must start, say once that nothing is kept, log each failed save, leave
// the files that were there untouched and hold up no frame.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataHelper.h"
#include "core/GameManager.h"
#include "core/NrbfFixtures.h"
#include "testing/ScratchFolder.h"
#include "core/nrbf/GameDataNrbf.h"
#include "faults/LinePattern.h"
#include "faults/PacedGame.h"
#include "menus/SoundSwitch.h"
#include "platform/core/World.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::MatchesPattern;
using testing::kLongestFrame;
using testing::PacedGame;


#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kArch = 0;  // the tests are skipped
#endif

// A seccomp program built rule by rule; a system call no rule names is let through.
class SyscallFilter {
public:
    SyscallFilter() {
        Load(offsetof(seccomp_data, arch));
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0));
        code_.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    // `call` fails with `error`.
    void Fail(long call, int error) {
        Load(offsetof(seccomp_data, nr));
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 1));
        code_.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error)));
    }
    // `call` fails with `error` when its argument `arg` has any of `bits`.
    void FailWithBits(long call, int arg, uint32_t bits, int error) {
        Load(offsetof(seccomp_data, nr));
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 3));
        Load(ArgOffset(arg));
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, 0, 1));
        code_.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error)));
    }
    // For this process and every thread it starts from now on.
    bool Install() {
        code_.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        sock_fprog program{static_cast<unsigned short>(code_.size()), code_.data()};
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
               syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
    }

private:
    static uint32_t ArgOffset(int arg) {
        return static_cast<uint32_t>(offsetof(seccomp_data, args) + sizeof(uint64_t) * static_cast<size_t>(arg));
    }
    void Load(uint32_t offset) { code_.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }

    std::vector<sock_filter> code_;
};

// The file system as a read-only mount shows it: nothing is made, changed, moved or removed.
void MakeReadOnly(SyscallFilter& filter) {
    filter.FailWithBits(SYS_openat, 2, O_WRONLY | O_RDWR | O_CREAT | O_TRUNC, EROFS);
    for (long call : {SYS_mkdirat, SYS_renameat, SYS_renameat2, SYS_unlinkat, SYS_linkat, SYS_symlinkat})
        filter.Fail(call, EROFS);
#ifdef SYS_open
    filter.FailWithBits(SYS_open, 1, O_WRONLY | O_RDWR | O_CREAT | O_TRUNC, EROFS);
    for (long call : {SYS_creat, SYS_mkdir, SYS_rename, SYS_unlink, SYS_rmdir, SYS_link, SYS_symlink})
        filter.Fail(call, EROFS);
#endif
}

// A full disk as a file system that allocates late shows it (and as a sanitizer's own
// writes to its pipes stay possible): files are made and written, but flushing them fails.
void MakeFull(SyscallFilter& filter) {
    for (long call : {SYS_fsync, SYS_fdatasync, SYS_fallocate}) filter.Fail(call, ENOSPC);
}

// An append-only folder (chattr +a) as the kernel shows it: files are made and written, but
// nothing is moved or removed.
void MakeAppendOnly(SyscallFilter& filter) {
    for (long call : {SYS_renameat, SYS_renameat2, SYS_unlinkat}) filter.Fail(call, EPERM);
#ifdef SYS_open
    for (long call : {SYS_rename, SYS_unlink}) filter.Fail(call, EPERM);
#endif
}

struct Fault {
    const char* name;
    enum { ReadOnly, Full, AFile, AppendOnly } kind;
    std::vector<std::string> lines;  // "*" stands for any text, {data} for the data folder
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }


class DataFolderFaults : public ::testing::TestWithParam<Fault> {
protected:
    // Runs the game, offline, in a child under the fault: its home screen's first start saves
    // the record, then the music switch is flipped and the record saved once more. Gives the
    // child's log lines, "[engine]" and ad-adapter lines aside, and its longest frame last.
    std::vector<std::string> PlayInChild(const Fault& fault, const std::string& data) {
        int report[2];
        if (pipe(report) != 0) return {"cannot make a pipe"};
        const pid_t pid = fork();
        if (pid < 0) return {"cannot fork"};
        const std::string setupLog = scratch.Path() + "/stdout.txt";
        if (pid == 0) {
            close(report[0]);
            // The lines the setup writes before the game's log is this test's go to standard
            // output; it is a file made before the fault.
            const int setupLines = open(setupLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (setupLines < 0 || dup2(setupLines, STDOUT_FILENO) < 0) _exit(5);
            SyscallFilter filter;
            if (fault.kind == Fault::ReadOnly) MakeReadOnly(filter);
            if (fault.kind == Fault::Full) MakeFull(filter);
            if (fault.kind == Fault::AppendOnly) MakeAppendOnly(filter);
            if (!filter.Install()) _exit(3);
            std::string out;
            try {
                Options options;
                options.headless = true;
                options.offline = true;
                options.dataDir = data;
                PacedGame game(options);
                game.RunFor(500ms);
                for (SoundSwitch* music : game.GetWorld().FindComponents<SoundSwitch>(true)) {
                    music->Toggle();
                    break;
                }
                GameManager::instance->SaveGameData();
                game.RunFor(200ms);
                if (!game.Error().empty()) out += game.Error() + "\n";
                for (const std::string& m : game.Messages())
                    if (!m.starts_with("[engine] ") && !m.starts_with("Adapter: ")) out += m + "\n";
                const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(game.LongestFrame());
                out += std::to_string(longest.count()) + "\n";
            } catch (const std::exception& e) {
                out = std::string("the game did not run: ") + e.what() + "\n";
            }
            std::fflush(stdout);
            const bool isSent = ::write(report[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
            _exit(isSent ? 0 : 4);
        }
        close(report[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(report[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return {"the child ended with status " + std::to_string(status) + ": " + text};
        std::vector<std::string> lines;
        std::ifstream setup(setupLog);
        for (std::string line; std::getline(setup, line);) lines.push_back(line.substr(line.find(' ') + 1));
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("[engine] "); });
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    testing::ScratchFolder scratch;
};

TEST_P(DataFolderFaults, AreSaidOnceLoggedAtEachSaveAndChangeNothing) {
    if (kArch == 0) GTEST_SKIP() << "no seccomp architecture for this machine";
    const Fault& fault = GetParam();
    const std::string data = scratch.Path() + "/data";
    const GameData record{5, false, false, false, 12, "abc", "market://details?id=abc", false};
    const std::vector<uint8_t> recordBytes = GameDataNrbf::Write(record, kGameRecordLibrary);
    const std::string preferences = "{\"music\":true,\"soundEffects\":true}\n";
    if (fault.kind == Fault::AFile) {
        testing::WriteFileBytes(data, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
    } else {
        fs::create_directories(data);
        testing::WriteFileBytes(data + "/savedGame.dat", recordBytes);
        testing::WriteFileBytes(data + "/preferences.json", {preferences.begin(), preferences.end()});
    }
    const auto before = [&] {
        std::vector<std::string> names;
        if (fs::is_directory(data))
            for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = before();

    // Launch after launch the same: where files cannot be removed, the start's check leaves
    // one file of its own for good, and nothing more.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch == 0 ? "first launch" : "second launch");
        std::vector<std::string> lines = PlayInChild(fault, data);
        ASSERT_EQ(lines.size(), fault.lines.size() + 1) << ::testing::PrintToString(lines);
        const auto longest = std::chrono::microseconds(std::stoll(lines.back()));
        lines.pop_back();
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string pattern = fault.lines[i];
            if (size_t at = pattern.find("{data}"); at != std::string::npos) pattern.replace(at, 6, data);
            EXPECT_TRUE(MatchesPattern(lines[i], pattern)) << lines[i] << "\nis not\n" << pattern;
        }
        RecordProperty("longestFrameMicroseconds", static_cast<int>(longest.count()));
        EXPECT_LT(longest, kLongestFrame);

        std::vector<std::string> after = before();
        const auto checks = std::erase_if(after, [](const std::string& name) { return name.starts_with(".write-check.tmp-"); });
        EXPECT_EQ(checks, fault.kind == Fault::AppendOnly ? 1u : 0u);
        EXPECT_EQ(after, files) << "nothing made, nothing left half-written";
    }
    if (fault.kind == Fault::AFile) {
        EXPECT_EQ(testing::ReadFileBytes(data).size(), 12u);
    } else {
        EXPECT_EQ(testing::ReadFileBytes(data + "/savedGame.dat"), recordBytes);
        EXPECT_EQ(testing::ReadFileBytes(data + "/preferences.json"),
                  std::vector<uint8_t>(preferences.begin(), preferences.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, DataFolderFaults,
    ::testing::Values(
        Fault{"ReadOnly",
              Fault::ReadOnly,
              {"[system] warning: the data folder cannot be used (no file can be made in it: Read-only file system); "
               "the game runs but nothing it saves is kept",
               "No Connection Internet",
               "[record] savedGame.dat could not be saved (cannot create {data}/savedGame.dat.tmp-*: Read-only file system)",
               "[preferences] preferences.json could not be saved (cannot create {data}/preferences.json.tmp-*: Read-only "
               "file system)",
               "[record] savedGame.dat could not be saved (cannot create {data}/savedGame.dat.tmp-*: Read-only file system)"}},
        Fault{"Full",
              Fault::Full,
              {"No Connection Internet",
               "[record] savedGame.dat could not be saved (cannot flush {data}/savedGame.dat.tmp-*: No space left on device)",
               "[preferences] preferences.json could not be saved (cannot flush {data}/preferences.json.tmp-*: No space left "
               "on device)",
               "[record] savedGame.dat could not be saved (cannot flush {data}/savedGame.dat.tmp-*: No space left on device)"}},
        Fault{"AFile",
              Fault::AFile,
              // The run saves in a temporary folder of its own instead, so no save fails.
              {"[system] warning: the data folder cannot be used (it is not a folder); the game runs but nothing it saves "
               "is kept",
               "No Connection Internet"}},
        Fault{"AppendOnly",
              Fault::AppendOnly,
              {"[system] warning: the data folder cannot be used (files in it cannot be moved or removed: Operation not "
               "permitted); the game runs but nothing it saves is kept",
               "No Connection Internet",
               "[record] savedGame.dat could not be saved (the data folder keeps nothing: files in it cannot be moved or "
               "removed: Operation not permitted)",
               "[preferences] preferences.json could not be saved (the data folder keeps nothing: files in it cannot be "
               "moved or removed: Operation not permitted)",
               "[record] savedGame.dat could not be saved (the data folder keeps nothing: files in it cannot be moved or "
               "removed: Operation not permitted)"}}),
    [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace plimble
