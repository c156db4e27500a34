/*
 * Builds a world for home screen tests, with its services replaced before the app controller is
 * added, and starts and removes home directors in it. The services own the test doubles, while the
 * rig keeps plain pointers through which a test reaches them. StartHome makes new objects and
 * removes none, so LeaveHome belongs between two starts.
 */
#include "menus/HomeRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/DataHelper.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/DurableWriter.h"

namespace plimble::testing {


namespace {
Settings GameSettings() {
    std::ifstream file(PLIMBLE_ASSETS_DIR "/settings.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> warnings;
    return Settings::Load(text.str(), "settings.json", nullptr, "", warnings);
}
}  // namespace

HomeRig::HomeRig(const GameData& stored, unsigned seed) : t(PLIMBLE_TEST_FIXTURES "/assets", seed) {
    Services& services = t->GetServices();
    services.dataFolder = std::make_unique<DataFolder>(data_.Path());
    *services.settings = GameSettings();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    auto scripted = std::make_unique<ScriptedWebClient>();
    web = scripted.get();
    services.web = std::move(scripted);
    auto opener = std::make_unique<FakeUrlOpener>();
    urls = opener.get();
    services.urls = std::move(opener);
    auto sheet = std::make_unique<FakeShareSheet>();
    share = sheet.get();
    services.share = std::move(sheet);

    // A record equal to the default is not written, so the folder then starts without one.
    if (stored != GameData{}) DataHelper::Save(stored);
    // These are static and outlast a rig, so values from an earlier test would otherwise carry
    // over.
    GameManager::gameLoadTimes = 0;
    GameManager::level = SceneIndex::MainScene;
    t->CreateObject("GameManager").AddComponent<GameManager>();
}

// The flush has to be in this body: data_ is declared last and so is the first member destroyed
// once the body ends.
HomeRig::~HomeRig() {
    t->GetServices().writer->Flush();  // no save still writing into the folder
}

SceneManagerHome& HomeRig::StartHome() {
    screen = &t->CreateObject("Home");
    rateButton = &t->CreateObject("RateButton", screen);
    moreAppsCanvas = &t->CreateObject("MoreApps", screen);
    moreAppsCanvas->SetActive(false);
    auto& home = screen->AddComponent<SceneManagerHome>();
    // The fields are filled before the frame below runs, so the director has them by then.
    home.rateButton = rateButton;
    home.moreAppsCanvas = moreAppsCanvas;
    home.rateUsPrefab = t->GetServices().assets->Get<Template>("menus_rate_us");
    t.Frame();
    return home;
}

// Either object may be absent. The pointers to the screen's objects are not cleared, so they must
// not be used until StartHome sets them again.
void HomeRig::LeaveHome() {
    if (SceneManagerHome::instance) t->DestroyNow(SceneManagerHome::instance->Object());
    if (SceneObject* dialog = t->Find("RateUs")) t->DestroyNow(*dialog);
}

GameData HomeRig::StoredRecord() const { return DataHelper::Load(); }

std::string HomeRig::Setting(const std::string& key) { return t.world().GetServices().settings->GetString(key); }

bool HomeRig::Logged(const std::string& message) {
    for (const std::string& line : t.world().GetLog().Lines())
        if (line.ends_with(" " + message)) return true;
    return false;
}

}  // namespace plimble::testing
