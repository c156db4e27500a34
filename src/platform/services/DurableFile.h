#pragma once
// Replacing a small file so that a stop at any moment (a killed process, a full disk, a
// power cut after the call returns) leaves either the old content or the new one, never a
// mix or an empty file: the bytes go to a temporary file beside it, are flushed to the
// disk, and the temporary file is renamed over the old one, which the file system does in
// one step. Portable POSIX only, so that it serves on Android as on the desktop.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plimble {

class DurableFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder in which files can be made but not moved or removed (an append-only folder): each
// replacement there would leave its temporary file behind.
class UnremovableFilesError : public DurableFileError {
public:
    using DurableFileError::DurableFileError;
};

class DurableFile {
public:
    DurableFile() = delete;

    // What a temporary file's name adds to the file's: ".tmp-" and eight hex digits. A name
    // that is to be replaced must leave this much room below the system's kMaxNameBytes.
    static constexpr size_t kTemporarySuffixBytes = 13;
    static constexpr size_t kMaxNameBytes = 255;

    // Writes `bytes` to a temporary file of a new name beside `path` (`path` + ".tmp-" and
    // eight random hex digits, made only if no file, folder or link has that name, so that
    // nothing left there can block the save or redirect it), flushes it, renames it to
    // `path` and flushes the folder. On failure the temporary file is removed, `path` is as
    // it was, and DurableFileError says what failed.
    static void Replace(const std::string& path, std::span<const uint8_t> bytes);

    // Removes the temporary files that calls of Replace for `path` stopped mid-way (a killed
    // process) left behind. Only regular files of that pattern; nothing else is touched.
    static void RemoveLeftovers(const std::string& path);

    // The game's own files are never symbolic links; a file the player names may be one.
    enum class Links { Refuse, Follow };

    // The whole of a small file, or DurableFileError saying why it cannot be had: it is a
    // symbolic link (unless `links` is Follow), it is not a regular file, it cannot be read,
    // or it holds more than `maxBytes` bytes (memory follows the file's real length, so a
    // file that never ends costs no more than that). No reason quotes the file's content.
    static std::vector<uint8_t> Read(const std::string& path, size_t maxBytes, Links links = Links::Refuse);

    // Throws DurableFileError, saying why, unless `folder` is a folder in which a file can
    // be made, moved and removed: the check makes one temporary file, renames it and removes
    // it, after removing the ones earlier checks could not. UnremovableFilesError when a file
    // can be made but not moved or removed; an earlier check's file that cannot be removed
    // says so without a new one being made, so such a folder gains at most one.
    static void CheckFolder(const std::string& folder);
};

}  // namespace plimble
