// Fuzzes the more-apps text as the maker's server could send it. Each input is the body of
// one answer to the home screen's request for the more-apps link; the parent then presses
// the more-apps button. Whatever the body, exactly one address is handed to the system, a web
// or store address: the body itself when it is one of at most 2000 characters, the
// publisher's store search otherwise.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/Game.h"
#include "core/GameManager.h"
#include "menus/SceneManagerHome.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "testing/FakeShareSheet.h"
#include "testing/FakeUrlOpener.h"
#include "testing/ScriptedWebClient.h"

namespace {

constexpr size_t kLinkLimit = 2000;

const plimble::fuzz::Scratch& TheScratch() {
    static const plimble::fuzz::Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    const std::string body(reinterpret_cast<const char*>(data), size);
    game::RegisterAllComponents();
    World world(1);
    world.GetLog().SetSink(nullptr);
    Services& services = world.GetServices();
    services.assets = fuzz::GameAssets();
    services.dataFolder = std::make_unique<DataFolder>(TheScratch().Fresh().string());
    *services.settings = fuzz::GameSettings();
    services.reachability = std::make_unique<FixedReachability>(true);
    auto scripted = std::make_unique<ScriptedWebClient>();
    scripted->Script(services.settings->GetString("moreAppsListUrl"), ScriptedResponse::Text(200, body));
    services.web = std::move(scripted);
    auto opener = std::make_unique<FakeUrlOpener>();
    FakeUrlOpener& urls = *opener;
    services.urls = std::move(opener);
    services.share = std::make_unique<FakeShareSheet>();
    GameManager::gameLoadTimes = 0;
    GameManager::level = SceneIndex::MainScene;

    world.CreateObject("GameManager").AddComponent<GameManager>();
    SceneObject& screen = world.CreateObject("Home");
    SceneObject& moreApps = world.CreateObject("MoreApps", &screen);
    moreApps.SetActive(false);
    auto& home = screen.AddComponent<SceneManagerHome>();
    home.rateButton = &world.CreateObject("RateButton", &screen);
    home.moreAppsCanvas = &moreApps;
    home.rateUsPrefab = services.assets->Get<Template>("RateUsPrefab");
    for (int frame = 0; frame < 4; ++frame) world.RunFrame(frame / 60.0, 1.0f / 60);

    home.MoreAppsButtonClick();
    fuzz::Require(urls.opened.size() == 1);
    const std::string& opened = urls.opened.front();
    fuzz::Require(fuzz::IsWebOrStoreAddress(opened));
    const bool isLink = body.size() <= kLinkLimit && fuzz::IsWebOrStoreAddress(body);
    const std::string search = services.settings->GetString("publisherSearchDeepLinkForm") +
                               services.settings->GetString("publisherName");
    fuzz::Require(opened == (isLink ? body : search));
    return 0;
}
