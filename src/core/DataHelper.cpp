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
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "savedGame.dat";
constexpr const char* kSetAsideSuffix = ".bad";
constexpr int kMaxSetAside = 10;
constexpr size_t kMaxFileBytes = size_t{1} << 20;  // a record takes a few hundred bytes

DataFolder* CurrentDataFolder() {
    World* world = World::Current();
    if (!world || !world->GetServices().dataFolder || world->GetServices().dataFolder->Path().empty()) return nullptr;
    return world->GetServices().dataFolder.get();
}

// Moves the damaged record to the first free name of savedGame.dat.bad, .bad1 ... .bad9 and
// gives that name, or throws std::runtime_error saying why it stays where it is.
std::string SetAside(const std::string& folder) {
    const std::string path = folder + "/" + kName;
    for (int n = 0; n < kMaxSetAside; ++n) {
        std::string name = std::string(kName) + kSetAsideSuffix + (n == 0 ? std::string() : std::to_string(n));
        std::error_code ec;
        // symlink_status: a link there, even one to nothing, holds the name too.
        if (fs::symlink_status(folder + "/" + name, ec).type() != fs::file_type::not_found) continue;
        if (std::rename(path.c_str(), (folder + "/" + name).c_str()) != 0) {
            int error = errno;
            throw std::runtime_error(std::strerror(error));
        }
        return name;
    }
    throw std::runtime_error(std::to_string(kMaxSetAside) + " damaged records are kept already, " + kName + kSetAsideSuffix +
                             " to " + kName + kSetAsideSuffix + std::to_string(kMaxSetAside - 1));
}

void LogFailedSave(const std::string& failure) {
    if (!failure.empty()) LogLine("[record] savedGame.dat could not be saved (" + failure + ")");
}

}  // namespace

std::string DataHelper::FolderPath() {
    const DataFolder* folder = CurrentDataFolder();
    return folder ? folder->Path() : std::string();
}

std::string DataHelper::FilePath() { return FolderPath() + "/" + kName; }

GameData DataHelper::Load() {
    // Without a data folder (a tool, a test that sets none) there is nothing to read; the
    // bare file name would land at the file system's root.
    DataFolder* folder = CurrentDataFolder();
    if (!folder) return {};
    folder->Unprotect(kName);
    const std::string path = FilePath();
    // A save still under way would be read half-done, and its temporary file taken for a
    // leftover.
    World::Current()->GetServices().writer->WaitFor(path);
    DurableFile::RemoveLeftovers(path);
    std::error_code ec;
    if (fs::status(path, ec).type() == fs::file_type::not_found) return {};  // first launch
    std::string reason;
    try {
        return GameDataNrbf::Read(DurableFile::Read(path, kMaxFileBytes));
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // Our choice for a damaged record: it is never lost. It is set aside under a name of its
    // own, or else kept in place, unsaved over, for as long as the game runs.
    std::string line = "[record] savedGame.dat could not be read (" + reason + "); starting with a fresh record";
    try {
        line += " (the damaged file is kept as " + SetAside(folder->Path()) + ")";
    } catch (const std::exception& e) {
        folder->Protect(kName);
        line += "; the damaged file cannot be moved aside (" + std::string(e.what()) +
                "), so it stays as savedGame.dat and is not saved over";
    }
    LogLine(line);
    return {};
}

void DataHelper::Save(const GameData& data) {
    const DataFolder* folder = CurrentDataFolder();
    if (!folder) {
        LogLine("[record] savedGame.dat could not be saved (there is no data folder)");
        return;
    }
    if (folder->IsProtected(kName)) {
        LogLine("[record] savedGame.dat could not be saved (the damaged file there is kept)");
        return;
    }
    // Our choice over truncating in place: a durable replace, so that a process stopped
    // mid-save leaves the old record or the new one, and a failed save leaves the old one.
    // The writer's thread waits for the disk, the frame does not.
    World::Current()->GetServices().writer->Replace(FilePath(), GameDataNrbf::Write(data, kGameRecordLibrary),
                                                     LogFailedSave);
}

}  // namespace plimble
