/*
 * Sets up one launch in three steps whose order matters. The constructor swaps the world's
 * services for doubles, Store may then put a record in the data folder, and Launch creates the
 * components, which find both in place. A caller who wants another web client or setting changes
 * it between construction and Launch. The remaining methods read the log and settings of that same
 * world.
 */
#include "ads/AdsRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/DataHelper.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

namespace plimble::testing {

namespace fs = std::filesystem;

namespace {
Settings GameSettings() {
    std::ifstream file(PLIMBLE_ASSETS_DIR "/settings.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> warnings;
    return Settings::Load(text.str(), "settings.json", nullptr, "", warnings);
}
}  // namespace

AdsRig::AdsRig(const fs::path& dataDir, Options options) : t(PLIMBLE_ASSETS_DIR), options_(options) {
    Services& services = t->GetServices();
    services.dataFolder = std::make_unique<DataFolder>(dataDir.string());
    *services.settings = GameSettings();
    services.reachability = std::make_unique<FixedReachability>(options.isOnline);
    auto sdk = std::make_unique<FakeAdSdk>();
    // The services own the double from the next line on; ads, like web and urls, is a plain
    // pointer that is good only while t keeps that service.
    ads = sdk.get();
    services.ads = std::move(sdk);
    if (options.hasScriptedWeb) {
        auto scripted = std::make_unique<ScriptedWebClient>();
        web = scripted.get();
        services.web = std::move(scripted);
    }
    auto opener = std::make_unique<FakeUrlOpener>();
    urls = opener.get();
    services.urls = std::move(opener);
    // Both are statics that outlive a rig, so without this reset a second rig in one test process
    // would start from the first one's values.
    GameManager::gameLoadTimes = 0;
    GameManager::level = SceneIndex::MainScene;
}

void AdsRig::Store(const GameData& record) const {
    // DataHelper works on the current World's data folder: this rig's.
    DataHelper::Save(record);
}

GameManager& AdsRig::Launch() {
    // Built inactive and switched on, so that the fields are set before anything is created,
    // as a scene load does it.
    SceneObject& object = t->CreateObject("GameManager");
    object.SetActive(false);
    auto& inHouse = object.AddComponent<AdInHouse>();
    inHouse.inHouseAdsPrefab = t->GetServices().assets->Get<Template>("AdInHousePrefab");
    if (options_.hasAdComponent) object.AddComponent<AdmobIntegration>();
    auto& game = object.AddComponent<GameManager>();
    game.inhouseAds = &inHouse;
    game.sceneLoaderPrefab = t->GetServices().assets->Get<Template>("SceneLoaderPrefab");
    object.SetActive(true);
    t.Frame();
    return game;
}

std::vector<std::string> AdsRig::Messages() {
    std::vector<std::string> out;
    // Cuts up to the first space. In a line without one, find gives npos, npos + 1 wraps to 0 and
    // the whole line is kept.
    for (const auto& line : t->GetLog().Lines()) out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

bool AdsRig::Logged(const std::string& message) {
    for (const std::string& line : Messages())
        if (line == message) return true;
    return false;
}

std::string AdsRig::Setting(const std::string& key) { return t->GetServices().settings->GetString(key); }

}  // namespace plimble::testing
