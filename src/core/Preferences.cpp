#include "core/Preferences.h"

#include <filesystem>
#include <stdexcept>

#include "core/DataHelper.h"
#include "platform/content/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DurableFile.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

constexpr const char* kName = "preferences.json";
constexpr size_t kMaxFileBytes = 64 * 1024;  // two switches take a few dozen bytes

// Without a folder the path stays empty instead of becoming "/preferences.json" at the file
// system's root; Load and Save both test for that.
std::string FilePath() {
    const std::string folder = DataHelper::FolderPath();
    return folder.empty() ? folder : folder + "/" + kName;
}

// Errors about the file say where and what kind of thing is wrong, never what it holds: the
// file is the player's, and whatever stands there is no business of a log line.
void ReadSwitch(const Json& file, const char* key, bool& out) {
    auto it = file.find(key);
    if (it == file.end()) return;
    if (!it->is_boolean()) throw std::runtime_error(std::string("\"") + key + "\" is " + JsonKind(*it) + ", not true or false");
    out = it->get<bool>();
}

Json ParsedFile(const std::vector<uint8_t>& bytes) {
    try {
        return ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kName);
    } catch (const JsonSyntaxError& e) {
        throw std::runtime_error("it is not JSON, at " + e.where);
    }
}

void LogFailedSave(const std::string& failure) {
    if (!failure.empty()) LogLine(std::string("[preferences] ") + kName + " could not be saved (" + failure + ")");
}

}  // namespace

Preferences Preferences::Load() {
    const std::string path = FilePath();
    // A save still under way would be read half-done, and its temporary file taken for a
    // leftover. Saves cut short by a killed process leave their temporary files; nothing else
    // would ever remove them.
    if (!path.empty()) {
        World::Current()->GetServices().writer->WaitFor(path);
        DurableFile::RemoveLeftovers(path);
    }
    std::error_code ec;
    if (path.empty() || std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return {};
    try {
        const std::vector<uint8_t> bytes = DurableFile::Read(path, kMaxFileBytes);
        const Json file = ParsedFile(bytes);
        if (!file.is_object()) throw std::runtime_error("it is not a JSON object");
        Preferences read;
        ReadSwitch(file, "music", read.music);
        ReadSwitch(file, "soundEffects", read.soundEffects);
        ReadSwitch(file, "words", read.words);
        return read;
    } catch (const std::exception& e) {
        LogLine(std::string("[preferences] ") + kName + " could not be read (" + e.what() + "); music, sound effects and words are on");
        return {};
    }
}

void Preferences::Save(const Preferences& preferences) {
    const std::string path = FilePath();
    if (path.empty()) {
        LogLine(std::string("[preferences] ") + kName + " could not be saved (there is no data folder)");
        return;
    }
    const std::string text =
        Json{{"music", preferences.music}, {"soundEffects", preferences.soundEffects}, {"words", preferences.words}}.dump() +
        "\n";
    World::Current()->GetServices().writer->Replace(path, std::vector<uint8_t>(text.begin(), text.end()), LogFailedSave);
}

void Preferences::ApplyTo(World& world) const {
    AudioMix& mix = *world.GetServices().mix;
    mix.SetOn(world, SoundChannel::Music, music);
    mix.SetOn(world, SoundChannel::Effects, soundEffects);
}

}  // namespace plimble
