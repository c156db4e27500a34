#include "core/DataHelper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/nrbf/GameDataNrbf.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableFile.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "/savedGame.dat";
constexpr const char* kSetAsideSuffix = ".bad";
constexpr size_t kMaxFileBytes = size_t{1} << 20;  // a record takes a few hundred bytes

std::string DataFolderPath() {
    World* world = World::Current();
    if (!world || !world->GetServices().dataFolder) return {};
    return world->GetServices().dataFolder->Path();
}

// The whole file, or std::runtime_error with the reason it cannot be had. Read in chunks,
// so that memory follows the file's real length, up to one chunk past the limit.
std::vector<uint8_t> ReadWholeFile(const std::string& path, const fs::file_status& status) {
    constexpr size_t kChunkBytes = 4096;
    if (!fs::is_regular_file(status)) throw std::runtime_error("it is not a regular file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error(std::strerror(errno));
    std::vector<uint8_t> bytes;
    size_t count = 0;
    do {
        bytes.resize(bytes.size() + kChunkBytes);
        count = std::fread(bytes.data() + bytes.size() - kChunkBytes, 1, kChunkBytes, file);
        bytes.resize(bytes.size() - kChunkBytes + count);
    } while (count == kChunkBytes && bytes.size() <= kMaxFileBytes);
    bool failed = std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (failed) throw std::runtime_error(std::strerror(error));
    if (bytes.size() > kMaxFileBytes)
        throw std::runtime_error("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return bytes;
}

}  // namespace

std::string DataHelper::FilePath() { return DataFolderPath() + kFileName; }

GameData DataHelper::Load() {
    // Without a data folder (a tool, a test that sets none) there is nothing to read; the
    // bare file name would land at the file system's root.
    if (DataFolderPath().empty()) return {};
    const std::string path = FilePath();
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};  // first launch
    std::string reason;
    try {
        if (ec) throw std::runtime_error(ec.message());
        return GameDataNrbf::Read(ReadWholeFile(path, status));
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // Our choice for a damaged record: keep a copy aside rather than let the next save
    // replace the only one; an older copy is replaced.
    std::string line = "[record] savedGame.dat could not be read (" + reason + "); starting with a fresh record";
    if (std::rename(path.c_str(), (path + kSetAsideSuffix).c_str()) != 0) {
        int error = errno;
        line += "; it could not be moved aside (" + std::string(std::strerror(error)) + ")";
    }
    LogLine(line);
    return {};
}

bool DataHelper::Save(const GameData& data) {
    if (DataFolderPath().empty()) {
        LogLine("[record] savedGame.dat could not be saved (there is no data folder)");
        return false;
    }
    // Our choice over truncating in place: a durable replace, so that a process stopped
    // mid-save leaves the old record or the new one, and a failed save leaves the old one.
    try {
        DurableFile::Replace(FilePath(), GameDataNrbf::Write(data, kGameRecordLibrary));
    } catch (const DurableFileError& e) {
        LogLine(std::string("[record] savedGame.dat could not be saved (") + e.what() + ")");
        return false;
    }
    return true;
}

}  // namespace plimble
