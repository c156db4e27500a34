#pragma once
// One launch of the game's app controller with its ad components, on objects made in code:
// the in-house ad and the ad network component beside the controller, as the home scene has
// them, with the game's own settings and test doubles of the ad SDK, the web, the address
// opener and reachability. The data folder is the caller's, so that a later rig on the same
// folder is the next launch.

#include <filesystem>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/AdInHouse.h"
#include "ads/AdmobIntegration.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "platform/services/Reachability.h"
#include "testing/FakeAdSdk.h"
#include "testing/FakeUrlOpener.h"
#include "testing/ScratchFolder.h"
#include "testing/ScriptedWebClient.h"

namespace plimble::testing {

class AdsRig {
public:
    struct Options {
        bool hasAdComponent = true;  // the AdmobIntegration beside the controller
        bool isOnline = true;
        bool hasScriptedWeb = true;  // false: the caller sets a web client before Launch
    };

    AdsRig(const std::filesystem::path& dataDir, Options options);
    explicit AdsRig(const std::filesystem::path& dataDir) : AdsRig(dataDir, Options{}) {}

    // Stores `record` as the saved record found at launch.
    void Store(const GameData& record) const;
    // Creates the controller's object and runs its first frame.
    GameManager& Launch();

    GameManager& Game() { return *GameManager::instance; }
    AdInHouse& InHouse() { return *Game().Object().GetComponent<AdInHouse>(); }
    GameData& Record() { return *Game().gameData; }
    // Log messages without their time stamps.
    [[nodiscard]] std::vector<std::string> Messages();
    [[nodiscard]] bool Logged(const std::string& message);
    [[nodiscard]] std::string Setting(const std::string& key);

    TestWorld t;
    FakeAdSdk* ads = nullptr;
    ScriptedWebClient* web = nullptr;
    FakeUrlOpener* urls = nullptr;

private:
    Options options_;
};

}  // namespace plimble::testing
