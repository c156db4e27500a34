/*
 * Keeps one controller alive across scene loads and passes scene changes, quitting, saving, ads
 * and notifications through it. OnCreate loads the record and preferences, and OnStart then looks
 * up the sound source and the ad component. LoadLevel notes its target in changingTo_ and the
 * active-scene event clears it; in between, IsChangeUnderWay makes LoadLevel and Exit turn down
 * further requests. The static level moves to the target at the request, not at the arrival, and
 * Exit reads it to choose between going home and quitting.
 */
#include "core/GameManager.h"

#include "core/DataHelper.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppQuit.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

namespace {
constexpr float kMessageSeconds = 3.0f;        // how long a notification stays up
constexpr size_t kNotificationPanelChild = 1;  // the panel is the "Notification" object's second child

// A value without an entry in EnumNames is given as its number, so a log line can name any scene
// asked for.
std::string NameOf(SceneIndex scene) {
    for (const auto& [name, value] : EnumNames<SceneIndex>::values)
        if (value == scene) return name;
    return std::to_string(static_cast<int>(scene));
}
}  // namespace

SceneIndex GameManager::level = SceneIndex::MainScene;
int GameManager::gameLoadTimes = 0;
Ref<GameManager> GameManager::instance;

void GameManager::Describe(ComponentType::Builder<GameManager>& type) {
    type.Instance(&GameManager::instance)
        .Property("gameData",
                  [](const GameManager& g) {
                      return FieldCodec<GameData>::Write(*g.gameData);
                  })
        .Property("preferences",
                  [](const GameManager& g) {
                      return Json{{"music", g.preferences.music}, {"soundEffects", g.preferences.soundEffects}};
                  })
        .Field("fallingObjectPrefabs", &GameManager::fallingObjectPrefabs)
        .Field("sparkStarPrefab", &GameManager::sparkStarPrefab)
        .Field("sparkStarPrefabBig", &GameManager::sparkStarPrefabBig)
        .Field("sparkLightParticle", &GameManager::sparkLightParticle)
        .Field("sparkLightParticleBig", &GameManager::sparkLightParticleBig)
        .Field("disableClickOnScreen", &GameManager::disableClickOnScreen, kDumpOnly)
        .Field("gameOpenSound", &GameManager::gameOpenSound, kDumpOnly)
        .Field("closeSound", &GameManager::closeSound)
        .Field("inhouseAds", &GameManager::inhouseAds)
        .Field("isInHouseAdReady", &GameManager::isInHouseAdReady, kDumpOnly)
        .Field("sceneLoaderPrefab", &GameManager::sceneLoaderPrefab, kRequired)
        .Operation("LoadLevel", &GameManager::LoadLevel)
        .Operation("Exit", &GameManager::Exit)
        .Operation("ShowBanner", &GameManager::ShowBanner)
        .Operation("HideBanner", &GameManager::HideBanner)
        .Operation("ShowInterstitial", &GameManager::ShowInterstitial)
        .Operation("SaveGameData", &GameManager::SaveGameData)
        .Operation("ShowMessage", &GameManager::ShowMessage);
}

// Only the controller that finds `instance` empty sets itself up. The loaded record is assigned
// into the existing GameData instead of replacing the shared pointer, so whoever already holds
// that pointer sees the loaded values.
void GameManager::OnCreate() {
    if (!instance) {
        // The first controller of a run: the home screen's starts are counted from here.
        instance = this;
        // Static, so the count would otherwise carry over from an earlier controller in the same
        // process.
        gameLoadTimes = 0;
        *gameData = DataHelper::Load();
        preferences = Preferences::Load();
        preferences.ApplyTo(GetWorld());
        // Ends the wait that LoadLevel begins. Without it changingTo_ would stay set after the
        // first change and every later LoadLevel or Exit would be ignored.
        sceneChanged_ = GetWorld().Scenes().OnActiveSceneChanged(
            [this](const SceneInfo&, const SceneInfo&) { changingTo_.reset(); });
        if (inhouseAds) inhouseAds->ReadTextFile();
    } else {
        // The home screen was loaded again and brought a controller of its own; the first
        // one, with its record, carries on.
        GetWorld().Destroy(Object());
    }
    // Reached by a duplicate as well: its creation means the home screen has been loaded again,
    // and `level` is shared by all controllers.
    level = SceneIndex::MainScene;
    GetWorld().MarkSurvive(Object());
}

void GameManager::OnStart() {
    // A duplicate made before the first frame is only destroyed at the end of that frame.
    if (instance != this) return;
    // To the console, not the game log: the folder differs between runs that are otherwise
    // the same (every test run has its own), and the game log must not.
    LogConsole("data folder: " + GetWorld().GetServices().dataFolder->Path());
    BlockTaps(false);
    gameOpenSound = Object().GetComponent<SoundSource>();
    admob = Object().GetComponent<AdNetwork>();
}

// Looks again for as long as the reference is empty, so an ad call made before OnStart has filled
// it still finds the component. Callers must expect null.
AdNetwork* GameManager::Admob() {
    if (!admob) admob = Object().GetComponent<AdNetwork>();
    return admob.Get();
}

bool GameManager::IsChangeUnderWay(const std::string& request) {
    if (changingTo_) {
        LogLine("GameManager." + request + " ignored: the change to " + NameOf(*changingTo_) + " is under way");
        return true;
    }
    // Here changingTo_ is empty, so this catches a load for which LoadLevel holds no target.
    if (GetWorld().Scenes().IsLoading()) {
        LogLine("GameManager." + request + " ignored: a scene is loading");
        return true;
    }
    return false;
}

// The check comes before any change of state, so an ignored request leaves the banner and `level`
// as they were.
void GameManager::LoadLevel(SceneIndex levelId) {
    if (IsChangeUnderWay("LoadLevel(" + NameOf(levelId) + ")")) return;
    HideBanner();
    level = levelId;
    if (IsInterstitialOnTheWayTo(levelId))
        if (AdNetwork* ads = Admob()) ads->RequestInterstitial();
    if (!sceneLoaderPrefab) {
        LogError("GameManager has no sceneLoaderPrefab, so it cannot change scene: set one in the scene file",
                 &Object());
        return;
    }
    // Set only once the template is known to exist. Just a scene change clears it, so setting it
    // with no overlay to bring that change about would block all later requests.
    changingTo_ = levelId;
    // Placed beside the controller, not under it, so that the overlay belongs to the outgoing
    // scene and goes with it.
    SceneObject& overlay = Instantiate(*sceneLoaderPrefab, Object().Parent());
    if (auto* canvas = overlay.GetComponentInChildren<Canvas>(true)) canvas->SetRenderCamera(Camera::Main(GetWorld()));
}

// The check matters most for a second press on the way home: LoadLevel has already set `level` to
// MainScene, so without it that press would skip the branch below and quit the app.
void GameManager::Exit() {
    if (IsChangeUnderWay("Exit()")) return;
    if (level != SceneIndex::MainScene) {
        LoadLevel(SceneIndex::MainScene);
        HideBanner();
        return;
    }
    // Saving hands the bytes to the writer's thread, so it has to be asked for before Quit.
    SaveGameData();
    StopAllRoutines();
    GetWorld().GetServices().quit->Quit();
}

void GameManager::ShowBanner() {
    if (AdNetwork* ads = Admob()) ads->ShowBanner();
}

void GameManager::HideBanner() {
    if (AdNetwork* ads = Admob()) ads->HideBanner();
}

void GameManager::ShowInterstitial() {
    if (AdNetwork* ads = Admob()) ads->Showinterstitial();
}

void GameManager::BlockTaps(bool blocked) {
    if (instance) instance->disableClickOnScreen = blocked;
}

bool GameManager::TapsBlocked() { return instance && instance->disableClickOnScreen; }

void GameManager::PlayCloseSound() {
    if (instance && instance->closeSound) instance->closeSound->Play();
}

void GameManager::SaveGameData() { DataHelper::Save(*gameData); }

// Follows the tagged object to its panel and on to the panel's text. If one of them is absent, the
// message is dropped with no sound and no log line.
void GameManager::ShowMessage(std::string message) {
    SceneObject* notification = GetWorld().FindWithTag("Notification");
    SceneObject* panel = notification ? notification->Child(kNotificationPanelChild) : nullptr;
    Text* text = panel ? panel->GetComponentInChildren<Text>(true) : nullptr;
    if (!text) return;
    text->text = std::move(message);
    // The text was reached through the panel, so the panel cannot be null here.
    panel->SetActive(true);
    StartRoutine("StartDisplay", StartDisplay(panel));
}

// Takes the panel as a Ref by value because the routine runs on after ShowMessage has returned.
// The controller outlives scenes, so the panel may be gone when the wait ends, hence the test
// before hiding it.
Routine GameManager::StartDisplay(Ref<SceneObject> panel) {
    if (gameOpenSound) gameOpenSound->Play();
    co_await Wait(kMessageSeconds);
    if (panel) panel->SetActive(false);
}

}  // namespace plimble
