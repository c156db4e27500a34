#include "platform/services/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

namespace plimble {

namespace {

constexpr mode_t kFileMode = 0666;  // narrowed by the process's umask, like any new file
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kSuffixDigits = 8;
static_assert(kTemporaryMark.size() + kSuffixDigits == DurableFile::kTemporarySuffixBytes);
// Names are drawn afresh after a clash; this many clashes in a row mean something other
// than chance fills the names.
constexpr int kMaxNameTries = 100;

[[noreturn]] void Fail(const std::string& what, int error) {
    throw DurableFileError(what + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string suffix(kSuffixDigits, '0');
    for (char& c : suffix) c = kHex[digit(device)];
    return suffix;
}

bool IsTemporaryName(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + kTemporaryMark.size() + kSuffixDigits) return false;
    if (!name.starts_with(base) || name.substr(base.size(), kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : name.substr(base.size() + kTemporaryMark.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A new file beside `path` under a name nothing else holds, open for writing; -1 with the
// reason in `error` when none can be made. O_EXCL makes the creation fail on any existing
// name, a link included, which is then never followed.
int CreateTemporary(const std::string& path, std::string& temporary, int& error) {
    error = EEXIST;
    for (int attempt = 0; attempt < kMaxNameTries && error == EEXIST; ++attempt) {
        temporary = path + std::string(kTemporaryMark) + RandomSuffix();
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
        if (fd >= 0) return fd;
        error = errno;
    }
    return -1;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the rename
// has happened by then and a crash could only bring back the old file whole, so a refusal
// is no failure of the save.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

void DurableFile::Replace(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temporary;
    int createError = 0;
    int fd = CreateTemporary(path, temporary, createError);
    if (fd < 0) Fail("cannot create " + temporary, createError);
    auto abandon = [&](const char* what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        Fail(what + temporary, error);
    };
    if (!WriteAll(fd, bytes)) abandon("cannot write ", errno);
    if (::fsync(fd) != 0) abandon("cannot flush ", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) abandon("cannot close ", errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) abandon("cannot move into place ", errno);
    SyncFolder(FolderOf(path));
}

void DurableFile::RemoveLeftovers(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string base = NameOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, base)) continue;
        const std::string leftover = folder + "/" + entry->d_name;
        struct stat info {};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

void DurableFile::CheckFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        int error = errno;
        throw DurableFileError(std::strerror(error));
    }
    if (!S_ISDIR(info.st_mode)) throw DurableFileError("it is not a folder");
    const auto unremovable = [](int error) {
        throw UnremovableFilesError(std::string("files in it cannot be moved or removed: ") + std::strerror(error));
    };
    const std::string base = folder + "/.write-check";
    if (DIR* dir = ::opendir(folder.c_str())) {
        int error = 0;
        while (const dirent* entry = ::readdir(dir))
            if (IsTemporaryName(entry->d_name, ".write-check") && ::unlink((folder + "/" + entry->d_name).c_str()) != 0)
                error = errno;
        ::closedir(dir);
        if (error != 0) unremovable(error);
    }
    std::string probe;
    int error = 0;
    int fd = CreateTemporary(base, probe, error);
    if (fd < 0) throw DurableFileError(std::string("no file can be made in it: ") + std::strerror(error));
    ::close(fd);
    // Every save renames a file and removes the one it replaces.
    const std::string moved = base + std::string(kTemporaryMark) + RandomSuffix();
    if (std::rename(probe.c_str(), moved.c_str()) != 0) {
        error = errno;
        ::unlink(probe.c_str());
        unremovable(error);
    }
    if (::unlink(moved.c_str()) != 0) unremovable(errno);
}

std::vector<uint8_t> DurableFile::Read(const std::string& path, size_t maxBytes, Links links) {
    constexpr size_t kChunkBytes = 4096;
    // Opened without waiting (a pipe would block) and checked on the descriptor, so that what
    // is checked is what is read.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0 && errno == ELOOP && links == Links::Refuse) throw DurableFileError("it is a symbolic link");
    if (fd < 0) Fail("cannot read it", errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw DurableFileError("it is not a regular file");
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        Fail("cannot read it", error);
    }
    std::vector<uint8_t> bytes;
    size_t count = 0;
    do {
        bytes.resize(bytes.size() + kChunkBytes);
        count = std::fread(bytes.data() + bytes.size() - kChunkBytes, 1, kChunkBytes, file);
        bytes.resize(bytes.size() - kChunkBytes + count);
    } while (count == kChunkBytes && bytes.size() <= maxBytes);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) Fail("cannot read it", error);
    if (bytes.size() > maxBytes) throw DurableFileError("it is larger than " + std::to_string(maxBytes) + " bytes");
    return bytes;
}

}  // namespace plimble
