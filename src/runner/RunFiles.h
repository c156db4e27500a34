#pragma once
// The files a run reads and writes by name from the command line. They come from outside: a
// file read must be a regular file of bounded size (a folder, a device that reads zeros or a
// pipe that never ends is refused), and a file written is checked once it is closed, so that
// a full disk fails the run instead of leaving an empty file behind.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plimble {

constexpr size_t kMaxRunFileBytes = size_t{64} * 1024 * 1024;  // far beyond any script, settings or scene file

struct RunFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Empty when `path` is a regular file of at most `maxBytes` that opens; otherwise the one-line
// reason, "PATH: cannot read the WHAT: why". `what` names the file's role ("input script").
[[nodiscard]] std::string CheckRunFile(const std::string& path, const std::string& what,
                                       size_t maxBytes = kMaxRunFileBytes);
// The whole file; throws RunFileError with the line CheckRunFile gives, also when the file
// grows past `maxBytes` while it is read.
[[nodiscard]] std::string ReadRunFile(const std::string& path, const std::string& what,
                                      size_t maxBytes = kMaxRunFileBytes);
// Writes `text` as the whole file and closes it; empty on success, else the one-line reason.
[[nodiscard]] std::string WriteRunFile(const std::string& path, std::string_view text);

}  // namespace plimble
