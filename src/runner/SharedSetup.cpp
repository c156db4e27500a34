/*
 * Fills in and checks parts of a World's Services: the settings, the data folder and the ad SDK.
 * The assets, the data folder, the writer and the Settings object must exist before the step that
 * uses them. LoadSettings has to come before StartAdSdk, which builds the SDK from the loaded
 * values. Failures that stop the start become SetupError, which does not derive from
 * std::exception and so needs its own catch.
 */
#include "runner/SharedSetup.h"

#include <memory>
#include <vector>

#include "runner/GameSetup.h"
#include "runner/RunFiles.h"
#include "platform/content/Assets.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableFile.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdSdk.h"

namespace plimble {

// Reads the base text and the optional override first, then merges them in one Settings::Load, so
// a file that cannot be read leaves the current settings untouched.
void LoadSettings(World& world, const Options& options) {
    Services& services = world.GetServices();
    std::string baseText;
    try {
        baseText = services.assets->ReadText("settings.json");
    } catch (const std::exception& e) {
        throw SetupError{e.what()};
    }
    std::string overrideText;
    if (!options.settingsFile.empty()) {
        // Read to its end as the input script is: a file whose size reads 0 may hold a lot.
        try {
            overrideText = ReadRunFile(options.settingsFile, "settings file");
        } catch (const RunFileError& e) {
            throw SetupError{e.what()};
        }
    }
    std::vector<std::string> warnings;
    // The override is passed as a pointer so that no file (null) stays distinct from a named file
    // that is empty.
    try {
        *services.settings = Settings::Load(baseText, services.assets->PathOf("settings.json"),
                                            options.settingsFile.empty() ? nullptr : &overrideText,
                                            options.settingsFile, warnings);
    } catch (const SettingsError& e) {
        throw SetupError{e.what()};
    }
    // Reached only when loading succeeded; after an error the collected warnings are dropped.
    for (const auto& w : warnings) world.GetLog().Write("[engine] warning: " + w);
}

// An unusable folder does not stop the game: a DurableFileError becomes a warning and a returned
// text instead of a SetupError.
std::string CheckDataFolder(World& world) {
    Services& services = world.GetServices();
    try {
        DurableFile::CheckFolder(services.dataFolder->Path());
        return {};
    } catch (const DurableFileError& e) {
        // Where files cannot be removed, each save would leave its temporary file for good.
        if (dynamic_cast<const UnremovableFilesError*>(&e))
            services.writer->Refuse(std::string("the data folder keeps nothing: ") + e.what());
        // Starts with a space and has no subject, so the caller can put its own name for the
        // folder in front, as the log line below does.
        std::string problem = std::string(" cannot be used (") + e.what() + "); the game runs but nothing it saves is kept";
        world.GetLog().Write("[system] warning: the data folder" + problem);
        return problem;
    }
}

void StartAdSdk(World& world) {
    Services& services = world.GetServices();
    try {
        // The new SDK is built before it is assigned, so settings that are refused leave
        // services.ads as it was.
        services.ads = std::make_unique<SimulatedAdSdk>(SimulatedAdSdkDef::FromSettings(*services.settings), world.GetRandom());
    } catch (const SettingsError& e) {
        throw SetupError{e.what()};
    }
}

}  // namespace plimble
