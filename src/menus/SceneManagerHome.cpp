/*
 * Keeps one live director, runs the start sequence of the home screen and sends the player out to
 * links. OnCreate settles which copy is the live one and loads the links, which MoreAppLink and
 * the click handlers then use. The saved record (timesPlayed, isRateUs, isRateUsNever) and the
 * counter gameLoadTimes together decide whether a rating is asked for. The dialogs share
 * GameManager's tap block, so whatever sets it must also clear it. Links go through TryOpen, which
 * checks the address first.
 */
#include "menus/SceneManagerHome.h"

#include "core/DataHelper.h"
#include "core/GameManager.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/WebClient.h"
#include "platform/ui/Canvas.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

namespace {
constexpr int kRateUsLaunches = 3;  // counted launches from which a user may be asked to rate
constexpr int kMoreAppsId = 18;     // AppAdClick's number for the more-apps link
constexpr const char* kShareSubject = "Plimble";
constexpr const char* kShareText = "TRY THIS AWESOME KIDS GAME. GET IT ON THE GOOGLE PLAYSTORE AT - ";
}  // namespace

Ref<SceneManagerHome> SceneManagerHome::instance;

void SceneManagerHome::Describe(ComponentType::Builder<SceneManagerHome>& type) {
    type.Instance(&SceneManagerHome::instance)
        .Field("myCamera", &SceneManagerHome::myCamera)
        .Field("rateButton", &SceneManagerHome::rateButton, kRequired)
        .Field("notificationPanel", &SceneManagerHome::notificationPanel, kRequired)
        .Field("rateUsPrefab", &SceneManagerHome::rateUsPrefab, kRequired)
        .Field("rateUs", &SceneManagerHome::rateUs, kDumpOnly)
        .Field("moreAppsCanvas", &SceneManagerHome::moreAppsCanvas, kRequired)
        .Field("MOREAPPS", &SceneManagerHome::MOREAPPS, kDumpOnly)
        .Operation("ShareText", &SceneManagerHome::ShareText)
        .Operation("ShowMoreAppsCanvas", &SceneManagerHome::ShowMoreAppsCanvas)
        .Operation("MoreAppsButtonClick", &SceneManagerHome::MoreAppsButtonClick)
        .Operation("AppAdClick", &SceneManagerHome::AppAdClick)
        .Operation("ShowYoutube", &SceneManagerHome::ShowYoutube)
        .Operation("FacebookClick", &SceneManagerHome::FacebookClick)
        .Operation("TogglePanel", &SceneManagerHome::TogglePanel)
        .Operation("ShowSetting", &SceneManagerHome::ShowSetting)
        .Operation("ShowRateButton", &SceneManagerHome::ShowRateButton)
        .Operation("ShowRateUsCanvas", &SceneManagerHome::ShowRateUsCanvas)
        .Operation("HideRateUsCanvas", &SceneManagerHome::HideRateUsCanvas)
        .Operation("RateUsOKButtonClick", &SceneManagerHome::RateUsOKButtonClick)
        .Operation("RateUsNeverButtonClick", &SceneManagerHome::RateUsNeverButtonClick);
}

void SceneManagerHome::OnCreate() {
    // A second copy destroys its own object and leaves isInstance_ false, which keeps its OnStart
    // and OnDestroy from touching shared state.
    if (instance) {
        GetWorld().Destroy(Object());
        return;
    }
    instance = this;
    isInstance_ = true;
    links_ = OutwardLinks::FromSettings(*GetWorld().GetServices().settings);
    // The search link stands in until MoreAppLink fetches a usable one, so MOREAPPS keeps an
    // address even if the fetch fails.
    MOREAPPS = links_.publisherSearch;
}

void SceneManagerHome::OnStart() {
    if (!isInstance_) return;
    if (!myCamera) myCamera = Camera::Main(GetWorld());
    StartRoutine("MoreAppLink", MoreAppLink());
    if (!GameManager::instance) {
        LogError("SceneManagerHome needs the GameManager of the home screen for the record", &Object());
        return;
    }
    GameManager::BlockTaps(false);
    // Asked before CountLaunch, while gameLoadTimes still holds the earlier starts: on the first
    // start it is 0, so no rating is asked for then.
    const bool isRateUsShown = IsRateUsDue();
    if (isRateUsShown) ShowRateUsCanvas();
    // Must precede ShowRateButton and ShowInHouseAdIfDue, which read the counts it raises: a
    // record going from 2 to 3 here keeps the rate button, and gameLoadTimes reaches 2 on the
    // second start, the first that may show the ad.
    CountLaunch();
    ShowRateButton();
    if (!isRateUsShown) ShowInHouseAdIfDue();
    DestroyOnHomeScreen();
}

// Every second start of the home screen in a launch, for an ad not yet done whose picture
// has arrived.
void SceneManagerHome::ShowInHouseAdIfDue() {
    // Dereferenced unchecked: OnStart returns early when there is no GameManager.
    GameManager& game = *GameManager::instance;
    InHouseAd* ads = game.inhouseAds.Get();
    if (game.gameData->isInHouseAdClicked || !game.isInHouseAdReady || !ads || !ads->adImage ||
        GameManager::gameLoadTimes % 2 != 0)
        return;
    ads->ShowInHouseAdCanvas();
}

void SceneManagerHome::DestroyOnHomeScreen() {
    if (SceneManagerPuzzle::instance) GetWorld().Destroy(SceneManagerPuzzle::instance->Object());
}

// The home screen is left with a dialog, the more-apps canvas or the settings panel open:
// the next scene must not start with its taps blocked.
void SceneManagerHome::OnDestroy() {
    // A destroyed duplicate must not lift a block that the live director's dialog has set.
    if (isInstance_) GameManager::BlockTaps(false);
}

bool SceneManagerHome::IsRateUsDue() {
    const GameData& record = *GameManager::instance->gameData;
    if (record.timesPlayed < kRateUsLaunches || record.isRateUs || record.isRateUsNever ||
        GameManager::gameLoadTimes < 1)
        return false;
    // Range leaves out its upper bound, so it draws 1, 2 or 3. With timesPlayed at exactly 3 the
    // draw is overruled and the question comes for certain; from 4 on it depends on the draw.
    const bool isDrawn = GetWorld().GetRandom().Range(1, 4) == 1;
    return isDrawn || record.timesPlayed == kRateUsLaunches;
}

void SceneManagerHome::CountLaunch() {
    // Only the first start in a launch raises and saves timesPlayed; later returns to the home
    // screen raise just gameLoadTimes.
    if (GameManager::gameLoadTimes == 0) {
        GameData& record = *GameManager::instance->gameData;
        ++record.timesPlayed;
        DataHelper::Save(record);
    }
    ++GameManager::gameLoadTimes;
}

Routine SceneManagerHome::MoreAppLink() {
    Services& services = GetWorld().GetServices();
    // Each early exit leaves MOREAPPS as it was, and the fetched text is taken over only when
    // MoreAppsTextProblem returns an empty string.
    if (!services.reachability->InternetReachable()) co_return;
    std::shared_ptr<WebRequest> request = services.web->Get(links_.moreAppsList);
    co_await *request;
    if (request->NetworkError() || request->HttpError()) co_return;
    if (const std::string problem = MoreAppsTextProblem(request->Text()); !problem.empty()) {
        LogLine("More apps link not used: " + problem);
        co_return;
    }
    MOREAPPS = request->Text();
}

void SceneManagerHome::ShareText() {
    GetWorld().GetServices().share->Share(kShareSubject, kShareText + links_.storePageWeb);
}

void SceneManagerHome::ShowMoreAppsCanvas(bool status) {
    if (moreAppsCanvas) moreAppsCanvas->SetActive(status);
    GameManager::PlayCloseSound();
    GameManager::BlockTaps(status);
}

void SceneManagerHome::MoreAppsButtonClick() { OpenOrFallBack(MOREAPPS, links_.publisherSearchWeb); }

void SceneManagerHome::AppAdClick(int appId) {
    if (appId >= 1 && appId <= OutwardLinks::kOtherAppCount) {
        // Ids count from 1 and the list from 0: appId 1 opens entry 0, appId 17 entry 16.
        Open(links_.otherApps[static_cast<size_t>(appId - 1)]);
    } else if (appId == kMoreAppsId && instance) {
        instance->MoreAppsButtonClick();
    }
}

void SceneManagerHome::ShowYoutube() {
    const bool isChannel = GetWorld().GetRandom().Range(0, 2) == 0;
    Open(isChannel ? links_.videoChannel : links_.videoPlaylist);
}

void SceneManagerHome::FacebookClick() { Open(links_.socialPage); }

void SceneManagerHome::TogglePanel(SceneObject* panel) {
    if (panel) panel->SetActive(!panel->ActiveSelf());
}

// Changes only the tap block; the panel's own visibility is not touched here.
void SceneManagerHome::ShowSetting(bool status) { GameManager::BlockTaps(status); }

void SceneManagerHome::ShowRateButton() {
    if (!GameManager::instance || !rateButton) return;
    // Never switches the button on: with 3 or more counted launches it keeps the state it already
    // has.
    if (GameManager::instance->gameData->timesPlayed < kRateUsLaunches) rateButton->SetActive(false);
}

void SceneManagerHome::ShowRateUsCanvas() {
    if (!rateUsPrefab) {
        LogError("SceneManagerHome has no rateUsPrefab, so it cannot ask for a rating: set one in the scene file",
                 &Object());
        return;
    }
    SceneObject& dialog = Instantiate(*rateUsPrefab);
    rateUs = &dialog;
    // The dialog is built from a template, so its canvas is given the running world's main camera
    // here.
    if (auto* canvas = dialog.GetComponentInChildren<Canvas>(true)) canvas->SetRenderCamera(Camera::Main(GetWorld()));
    GameManager::BlockTaps(true);
}

void SceneManagerHome::HideRateUsCanvas() {
    GameManager::BlockTaps(false);
    if (rateUs) GetWorld().Destroy(*rateUs);
    // Emptied so that a repeated call destroys nothing and RateUs() reports no dialog.
    rateUs = {};
}

void SceneManagerHome::RateUsOKButtonClick() {
    if (GameManager::instance) {
        GameData& record = *GameManager::instance->gameData;
        // Saved once: later clicks find isRateUs set and skip the write, but still go on to the
        // store.
        if (!record.isRateUs) {
            record.isRateUs = true;
            DataHelper::Save(record);
        }
    }
    HideRateUsCanvas();
    OpenOrFallBack(links_.storePage, links_.storePageWeb);
}

void SceneManagerHome::RateUsNeverButtonClick() {
    if (GameManager::instance) {
        GameData& record = *GameManager::instance->gameData;
        record.isRateUsNever = true;
        DataHelper::Save(record);
    }
    HideRateUsCanvas();
}

OpenResult SceneManagerHome::TryOpen(const std::string& address) {
    // A refused address is not handed to the system; the result carries the reason, which Open and
    // OpenOrFallBack log.
    if (!IsOpenableAddress(address)) return {false, "Not opened, not an http, https or market address: " + address};
    return GetWorld().GetServices().urls->Open(address);
}

void SceneManagerHome::Open(const std::string& address) {
    if (const OpenResult result = TryOpen(address); !result.ok) LogLine(result.error);
}

void SceneManagerHome::OpenOrFallBack(const std::string& address, const std::string& fallback) {
    if (const OpenResult result = TryOpen(address); !result.ok) {
        LogLine(result.error);
        // Goes through Open, so a fallback that fails is logged and nothing more is tried.
        Open(fallback);
    }
}

}  // namespace plimble
