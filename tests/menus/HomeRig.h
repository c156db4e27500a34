#pragma once
// The home screen director on objects made in code, beside an app controller, with the game's
// own settings and test doubles of the web, the address opener and the share sheet. Each
// StartHome is one start of the home screen: the previous director goes as a scene change
// takes it, and the app controller with its record and GameManager.gameLoadTimes stays.

#include <string>

#include "TestWorld.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "menus/SceneManagerHome.h"
#include "testing/FakeShareSheet.h"
#include "testing/FakeUrlOpener.h"
#include "testing/ScratchFolder.h"
#include "testing/ScriptedWebClient.h"

namespace plimble::testing {

class HomeRig {
public:
    // `stored` is the record in the data folder when the process starts.
    explicit HomeRig(const GameData& stored = {}, unsigned seed = 1);
    ~HomeRig();
    HomeRig(const HomeRig&) = delete;
    HomeRig& operator=(const HomeRig&) = delete;

    SceneManagerHome& StartHome();
    // The director of the last StartHome goes, with the objects of its screen.
    void LeaveHome();

    GameManager& Game() { return *GameManager::instance; }
    GameData& Record() { return *GameManager::instance->gameData; }
    [[nodiscard]] GameData StoredRecord() const;
    [[nodiscard]] std::string Setting(const std::string& key);
    [[nodiscard]] bool Logged(const std::string& message);

    TestWorld t;
    ScriptedWebClient* web = nullptr;
    FakeUrlOpener* urls = nullptr;
    FakeShareSheet* share = nullptr;
    SceneObject* screen = nullptr;  // the home screen's objects, under one root
    SceneObject* rateButton = nullptr;
    SceneObject* moreAppsCanvas = nullptr;

private:
    ScratchFolder data_;
};

}  // namespace plimble::testing
