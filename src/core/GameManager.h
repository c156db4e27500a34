#pragma once
// The app controller: the one component that lives from the home screen's first load to the
// end of the process. It owns the saved record and the current scene number, changes scenes
// through the loading overlay, goes back home or quits, and holds the templates and sounds
// that components all over the game share. Others reach it through `instance`.
//
// The ads are a thin front here: banners and interstitials go to the ad network component on
// the controller's own object (without one the ad steps are skipped), and creation has the
// in-house ad (inhouseAds) read its list file. Both are known only as the interfaces of
// core/Ads.h, which src/ads implements: the app core includes nothing above it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Ads.h"
#include "core/GameData.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/ComponentType.h"

namespace plimble {

struct Template;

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
    // The sound source on the controller's own object, played with a notification.
    Ref<SoundSource> gameOpenSound;
    // The button sound that controls, dialogs and popups across the game play.
    Ref<SoundSource> closeSound;
    // The in-house cross-promotion ad, on this object so that it lives as long.
    Ref<InHouseAd> inhouseAds;
    // True once the in-house ad's picture is ready to show.
    bool isInHouseAdReady = false;
    // The loading overlay; carries a SceneLoader.
    std::shared_ptr<const Template> sceneLoaderPrefab;

    // Hides the banner, records the target in `level`, requests an interstitial if one is on
    // the way (IsInterstitialOnTheWayTo), and drops the loading overlay into the outgoing
    // scene; the scene changes when the overlay's load finishes. From this call until a new
    // scene is active, a further LoadLevel or Exit is ignored with a log line (two fingers on
    // two buttons in one frame change scene once).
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

    // The app's one modal switch. Whatever covers the screen (a dialog, popup, panel or the
    // loading overlay) blocks taps while it is up, and every control that must not act under
    // it asks TapsBlocked() first. The switch belongs to the controller: without one (a bare
    // test scene) nothing covers the screen, so taps are never blocked and BlockTaps does
    // nothing.
    static void BlockTaps(bool blocked);
    [[nodiscard]] static bool TapsBlocked();
    // The button sound of controls, dialogs and popups; silent without a controller or sound.
    static void PlayCloseSound();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine StartDisplay(Ref<SceneObject> panel);
    // True, with a log line naming `request`, while a scene change is under way.
    bool IsChangeUnderWay(const std::string& request);
    // The ad network component on this object, looked up if not yet found.
    AdNetwork* Admob();

    Ref<AdNetwork> admob;
    // Read through BlockTaps and TapsBlocked only; shown in dumps under this name.
    bool disableClickOnScreen = false;

    std::optional<SceneIndex> changingTo_;  // from LoadLevel until a new scene is active
    Subscription sceneChanged_;
};

}  // namespace plimble
