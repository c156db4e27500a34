#include "runner/GameSetup.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Instruments.h"
#include "desktop/SoundFontRenderer.h"
#include "runner/SharedSetup.h"
#include "desktop/CurlWebClient.h"
#include "desktop/DesktopDataFolder.h"
#include "desktop/DesktopShareSheet.h"
#include "sdl/SdlUrlOpener.h"
#include "sdl/ScreenNotice.h"
#include "sdl/SdlAssetReader.h"
#include "platform/input/Input.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"

namespace plimble {

namespace fs = std::filesystem;

std::string AssetsFolder(const Options& options) {
    return options.assetsDir.empty() ? std::string(PLIMBLE_ASSETS_DIR) : options.assetsDir;
}

std::vector<std::string> BakedArtFolders() { return {PLIMBLE_BAKED_ART_DIR}; }

std::string UiFontFile() { return PLIMBLE_FONT_FILE; }

std::shared_ptr<ClipRenderer> GameInstruments() { return std::make_shared<SoundFontRenderer>(PLIMBLE_SOUNDFONT_FILE); }

GameSetup::GameSetup(World& world, const Options& options) : world_(world), notice_(std::make_shared<ScreenNotice>()) {
    Services& services = world.GetServices();
    if (!options.logFile.empty()) {
        logFile_ = std::make_unique<std::ofstream>(options.logFile, std::ios::trunc);
        if (!*logFile_) throw SetupError{"cannot write the log file " + options.logFile};
        logPath_ = options.logFile;
        world.GetLog().SetSink([file = logFile_.get()](const std::string& line) { *file << line << '\n'; });
    } else {
        world.GetLog().SetSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    }
    world.GetLog().SetKeepLines(false);

    services.assets = std::make_shared<Assets>(AssetsFolder(options), std::make_shared<SdlAssetReader>());

    LoadSettings(world, options);

    services.dataFolder = std::make_unique<DataFolder>(PrepareDataFolder(options));
    // The folder's name goes to the console only, like the data folder line.
    if (const std::string problem = CheckDataFolder(world); !problem.empty()) {
        world.GetLog().WriteConsole("data folder: " + services.dataFolder->Path() + problem);
    }
    // Web requests are real in every run; tests point them at loopback servers.
    services.web = std::make_unique<CurlWebClient>(
        services.dataFolder->Path(), CurlWebClient::kConnectTimeout, CurlWebClient::kTotalTimeout,
        options.headless ? CurlWebClient::Completion::AtNextPoll : CurlWebClient::Completion::WhenReady);
    services.reachability = std::make_unique<FixedReachability>(!options.offline);
    if (!options.headless) {
        // A headless run records the outside world instead (the engine's logging services).
        services.urls = std::make_unique<SdlUrlOpener>();
        services.share = std::make_unique<DesktopShareSheet>(
            [notice = notice_](const std::string& text) { notice->Show(text); });
    }
    StartAdSdk(world);
    world.GetInput().SetScreenSize(options.width, options.height);
}

std::string GameSetup::PrepareDataFolder(const Options& options) {
    std::error_code ec;
    if (!options.dataDir.empty()) {
        fs::create_directories(options.dataDir, ec);
        return fs::absolute(options.dataDir, ec).lexically_normal().string();
    }
    // A headless run starts from nothing, so two runs with the same arguments do the same.
    // The folder's name is fixed for the same reason (the game logs where its data lives);
    // give --data-dir to run several at once.
    if (options.headless) {
        fs::path scratch = fs::temp_directory_path(ec) / "plimble-headless";
        fs::remove_all(scratch, ec);
        fs::create_directories(scratch, ec);
        scratchDataFolder_ = scratch.string();
        return scratchDataFolder_;
    }
    return LocateDesktopDataFolder();
}

std::string GameSetup::CloseLog() {
    if (!logFile_) return {};
    world_.GetLog().SetSink(nullptr);
    // Buffered lines only reach the disk on closing, so a full disk shows here.
    logFile_->close();
    const bool isWritten = !logFile_->fail();
    logFile_.reset();
    return isWritten ? std::string() : "cannot write the log file " + logPath_ + " (is the disk full?)";
}

GameSetup::~GameSetup() {
    world_.GetLog().SetSink(nullptr);
    if (logFile_) logFile_->flush();
    if (!scratchDataFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(scratchDataFolder_, ec);
    }
}

}  // namespace plimble
