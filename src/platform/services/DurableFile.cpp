#include "platform/services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plimble {

namespace {

constexpr mode_t kFileMode = 0666;  // narrowed by the process's umask, like any new file

[[noreturn]] void Fail(const std::string& what, int error) {
    throw DurableFileError(what + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
    const std::string temporary = TemporaryPath(path);
    // O_NOFOLLOW: a link planted at the temporary name must not redirect the write.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0) {
        int error = errno;  // taken before the message is built, which may disturb errno
        Fail("cannot create " + temporary, error);
    }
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

}  // namespace plimble
