#include "runner/GameSetup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/Instruments.h"
#include "desktop/SoundFontRenderer.h"
#include "runner/SharedSetup.h"
#include "desktop/CurlWebClient.h"
#include "desktop/DesktopDataFolder.h"
#include "desktop/DesktopShareSheet.h"
#include "desktop/GameFolders.h"
#include "desktop/SoundLibraryErrors.h"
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
    if (!options.assetsDir.empty()) return options.assetsDir;
    const GameFolders& own = GameFolders::Own();
    if (!own.problem.empty()) throw SetupError{own.problem};
    return own.assets;
}

std::vector<std::string> BakedArtFolders() { return {GameFolders::Own().bakedArt}; }

std::string UiFontFile() { return GameFolders::Own().fontFile; }

namespace {

// Lines a family should see on a windowed start: warnings and errors; the rest (what was
// fetched, what the ad network said, which scene went live) is for the log file.
bool IsProblem(const std::string& line) {
    return line.find("] warning: ") != std::string::npos || line.find("] error: ") != std::string::npos;
}

}  // namespace

std::shared_ptr<ClipRenderer> GameInstruments() { return std::make_shared<SoundFontRenderer>(PLIMBLE_SOUNDFONT_FILE); }

GameSetup::GameSetup(World& world, const Options& options) : world_(world), notice_(std::make_shared<ScreenNotice>()) {
    Services& services = world.GetServices();
    // A windowed start keeps the console for problems until its log file in the data folder
    // is open; --log and --verbose keep every line where they say.
    const bool isQuiet = !options.headless && !options.verbose && options.logFile.empty();
    if (!options.logFile.empty()) {
        OpenLogFile(options.logFile, false);
    } else if (isQuiet) {
        world.GetLog().SetSink([](const std::string& line) {
            if (IsProblem(line)) std::fprintf(stderr, "%s\n", line.c_str());
        });
        // Only the game's own line about the sound device: ALSA's would say the same at length.
        SilenceSoundLibraryErrors();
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
        // What is saved lasts for this run at least, in a folder that is removed at its end.
        std::string error;
        if (std::string scratch = MakeRunFolder("data", error); !scratch.empty()) {
            scratchDataFolder_ = scratch;
            services.dataFolder = std::make_unique<DataFolder>(scratch);
        }
    }
    if (isQuiet) OpenLogFile((fs::path(services.dataFolder->Path()) / kLogFileName).string(), true);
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

void GameSetup::OpenLogFile(const std::string& path, bool alsoProblemsToConsole) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) {
        // The game's own log in the data folder is a convenience: without it, problems still
        // reach the console.
        if (alsoProblemsToConsole) return;
        throw SetupError{"cannot write the log file " + path + ": " + std::strerror(errno)};
    }
    logFile_ = std::move(file);
    logPath_ = path;
    world_.GetLog().SetSink([file = logFile_.get(), alsoProblemsToConsole](const std::string& line) {
        *file << line << '\n';
        if (alsoProblemsToConsole && IsProblem(line)) std::fprintf(stderr, "%s\n", line.c_str());
    });
}

std::string GameSetup::PrepareDataFolder(const Options& options) {
    std::error_code ec;
    if (!options.dataDir.empty()) {
        fs::create_directories(options.dataDir, ec);
        return fs::absolute(options.dataDir, ec).lexically_normal().string();
    }
    // A headless run starts from nothing, so two runs with the same arguments do the same, in
    // a folder of its own so that runs side by side never meet.
    if (options.headless) {
        std::string error;
        scratchDataFolder_ = MakeRunFolder("headless", error);
        if (scratchDataFolder_.empty()) throw SetupError{"no data folder for the run: " + error + " (give --data-dir)"};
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
