// The browser's set-up of a World, in place of the desktop's (app/GameSetup.cpp): the assets,
// art and font come packed with the page, the data folder is the browser's persistent
// storage (mounted by web/data-folder.js before the game starts), web requests are the
// browser's, links open in a new tab and the share sheet is the browser's. Settings (with the
// page's override, fetched by web/page-settings.js) and the ad SDK are set up as on the
// desktop.

#include <cstdio>

#include "runner/GameSetup.h"
#include "runner/SharedSetup.h"
#include "sdl/SdlUrlOpener.h"
#include "sdl/ScreenNotice.h"
#include "sdl/SdlAssetReader.h"
#include "sdl/SdlAudioOutput.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/Assets.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "browser/FetchWebClient.h"
#include "browser/WebPaths.h"
#include "browser/WebShareSheet.h"

namespace plimble {

std::string AssetsFolder(const Options& options) { return options.assetsDir.empty() ? std::string(kWebAssetsFolder) : options.assetsDir; }

std::vector<std::string> BakedArtFolders() { return {kWebBakedArtFolder}; }

std::string UiFontFile() { return kWebFontFile; }

GameSetup::GameSetup(World& world, const Options& options) : world_(world), notice_(std::make_shared<ScreenNotice>()) {
    Services& services = world.GetServices();
    // Standard output is the browser's console.
    world.GetLog().SetSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    world.GetLog().SetKeepLines(false);

    services.assets = std::make_shared<Assets>(AssetsFolder(options), std::make_shared<SdlAssetReader>());
    LoadSettings(world, options);
    services.dataFolder = std::make_unique<DataFolder>(PrepareDataFolder(options));
    CheckDataFolder(world);
    services.web = std::make_unique<FetchWebClient>(services.dataFolder->Path());
    services.reachability = std::make_unique<FixedReachability>(!options.offline);
    services.urls = std::make_unique<SdlUrlOpener>();
    services.share = std::make_unique<WebShareSheet>([notice = notice_](const std::string& text) { notice->Show(text); });
    auto audio = std::make_unique<SdlAudioOutput>();
    if (audio->HasDevice()) {
        services.audio = std::move(audio);
    } else {
        SdlAudioOutput::LogSilence(audio->Problem());
        services.audio = std::make_unique<SilentAudioOutput>();
    }
    StartAdSdk(world);
    world.GetInput().SetScreenSize(options.width, options.height);
}

std::string GameSetup::PrepareDataFolder(const Options&) { return kWebDataFolder; }

std::string GameSetup::CloseLog() { return {}; }

GameSetup::~GameSetup() { world_.GetLog().SetSink(nullptr); }

}  // namespace plimble
