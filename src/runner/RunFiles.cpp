/*
 * Guards the files named on the command line: a path is checked for kind and size before it is
 * read, and a write is checked after closing. CheckRunFile and WriteRunFile return their problem
 * as text, while ReadRunFile throws it. Refusal gives all read errors the same form.
 */
#include "runner/RunFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/services/DurableFile.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {

// Rounds down to whole mebibytes: 67108864 bytes gives "64 MiB".
std::string Mebibytes(size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

std::string Refusal(const std::string& path, const std::string& what, const std::string& why) {
    return path + ": cannot read the " + what + ": " + why;
}

}  // namespace

std::string CheckRunFile(const std::string& path, const std::string& what, size_t maxBytes) {
    std::error_code ec;
    // With an error_code the call does not throw. It follows links, so a link is judged by its
    // target.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return Refusal(path, what, "no such file");
    if (fs::is_directory(status)) return Refusal(path, what, "it is a folder");
    if (!fs::is_regular_file(status)) return Refusal(path, what, "it is not a regular file (a device or a pipe?)");
    // On failure the size is the largest possible value, so ec must be tested first or the file
    // would be reported as too large.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return Refusal(path, what, ec.message());
    // A file of exactly maxBytes is accepted.
    if (size > maxBytes) return Refusal(path, what, "it is larger than " + Mebibytes(maxBytes));
    return {};
}

std::string ReadRunFile(const std::string& path, const std::string& what, size_t maxBytes) {
    if (std::string refusal = CheckRunFile(path, what, maxBytes); !refusal.empty()) throw RunFileError(refusal);
    // Bounded again while reading: the file may grow after it was checked.
    try {
        const std::vector<uint8_t> bytes = DurableFile::Read(path, maxBytes, DurableFile::Links::Follow);
        return {bytes.begin(), bytes.end()};
    } catch (const DurableFileError& e) {
        // Wrapped so that a failure during the read looks like one found by the check.
        throw RunFileError(Refusal(path, what, e.what()));
    }
}

std::string WriteRunFile(const std::string& path, std::string_view text) {
    // Truncation empties an existing file at once, so a failed write does not leave the old
    // contents. Binary mode keeps line ends as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + path + ": " + std::strerror(errno);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed by hand because a failed flush sets the stream's fail state here, while the
    // destructor would lose it.
    out.close();
    // Buffered bytes only reach the disk on closing, so a full disk shows here.
    if (!out) return "cannot write " + path + ": the write failed (is the disk full?)";
    return {};
}

}  // namespace plimble
