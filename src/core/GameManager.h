#pragma once
// The app controller: the one component that lives from the home screen's first load to the
// end of the process. It owns the saved record and the current scene number, changes scenes
// through the loading overlay, goes back home or quits, and holds the templates and sounds
// that components all over the game share. Others reach it through `instance`.
//
// The ads are a thin front here: banners and interstitials go to the AdmobIntegration on the
// controller's own object (without one the ad steps are skipped), and creation has the
// in-house ad (inhouseAds) read its list file.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/ComponentType.h"
#include "platform/content/SceneFile.h"

namespace plimble {

class AdInHouse;
class AdmobIntegration;

class GameManager : public Component {
public:
    static void Describe(ComponentType::Builder<GameManager>& type);

    // The scene being shown, or the one being loaded once LoadLevel has run.
    static SceneIndex level;
    // Starts of the home screen in this process; counted by the home screen.
    static int gameLoadTimes;
    // The single live controller; empty before the home screen's first load.
    static Ref<GameManager> instance;

    // Shared, so that the in-house ad can keep the very same record.
    std::shared_ptr<GameData> gameData = std::make_shared<GameData>();
    // The music and sound-effects switches, read with the record and applied at once.
    Preferences preferences;
    std::vector<std::shared_ptr<const Template>> fallingObjectPrefabs;
    std::shared_ptr<const Template> sparkStarPrefab;
    std::shared_ptr<const Template> sparkStarPrefabBig;
    std::shared_ptr<const Template> sparkLightParticle;
    std::shared_ptr<const Template> sparkLightParticleBig;
    // The app's one modal switch: while true, tap responders ignore taps.
    bool disableClickOnScreen = false;
    // The sound source on the controller's own object, played with a notification.
    Ref<SoundSource> gameOpenSound;
    // The button sound that controls, dialogs and popups across the game play.
    Ref<SoundSource> closeSound;
    // The in-house cross-promotion ad, on this object so that it lives as long.
    Ref<AdInHouse> inhouseAds;
    // True once the in-house ad's picture is ready to show.
    bool isInHouseAdReady = false;
    // The loading overlay; carries a SceneLoader.
    std::shared_ptr<const Template> sceneLoaderPrefab;

    // Hides the banner, records the target in `level`, requests an interstitial on the way to
    // the home screen, the rhymes menu and every puzzle, and drops the loading overlay into the
    // outgoing scene; the scene changes when the overlay's load finishes. From this call until
    // a new scene is active, a further LoadLevel or Exit is ignored with a log line (two
    // fingers on two buttons in one frame change scene once).
    void LoadLevel(SceneIndex levelId);
    // Back to the home screen from anywhere; on the home screen, saves the record and quits.
    void Exit();
    // A fresh banner for `level`.
    void ShowBanner();
    void HideBanner();
    // Shows the interstitial only if it has finished loading.
    void ShowInterstitial();
    void SaveGameData();
    // Shows `message` on the scene's notification panel for a few seconds.
    void ShowMessage(std::string message);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine StartDisplay(Ref<SceneObject> panel);
    // True, with a log line naming `request`, while a scene change is under way.
    bool IsChangeUnderWay(const std::string& request);
    // The ad network component on this object, looked up if not yet found.
    AdmobIntegration* Admob();

    Ref<AdmobIntegration> admob;

    std::optional<SceneIndex> changingTo_;  // from LoadLevel until a new scene is active
    Subscription sceneChanged_;
};

}  // namespace plimble
