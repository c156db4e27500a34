#include "menus/PressandHold.h"

#include "ads/AdInHouse.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "menus/SceneManagerHome.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr unsigned kExitWordIds = 0x3405;  // bit n set: id n says "Exit" (ids 0 to 13)
constexpr int kLastMaskedId = 13;
constexpr float kHoldStepSeconds = 1.0f;  // each of the two counted seconds
constexpr float kDisplaySeconds = 2.0f;   // how long a press shows the instruction
constexpr const char* kTwoSecondsText = "Press  &  Hold  for  2  seconds  to  ";
constexpr const char* kOneSecondText = "Press  &  Hold  for  1  second   to  ";

// The control's id for each action.
enum ButtonId : int {
    kExit = 0,
    kRateUsOk = 1,
    kRateUsNever = 2,
    kMoreAppsCanvas = 5,
    kShare = 6,
    kMoreApps = 7,
    kVideo = 8,
    kSocialPage = 9,
    kInHouseAdNever = 10,
    kInHouseAdOpen = 11,
    kMenuPuzzles = 12,
    kMenuRhymes = 13,
};
}  // namespace

void PressandHold::Describe(ComponentType::Builder<PressandHold>& type) {
    type.Field("textPanel", &PressandHold::textPanel, kRequired)
        .Field("secondsText", &PressandHold::secondsText, kRequired)
        .Field("buttonId", &PressandHold::buttonId, kRequired);
}

std::string PressandHold::WordFor(int buttonId) {
    const bool isExit = buttonId >= 0 && buttonId <= kLastMaskedId && ((kExitWordIds >> buttonId) & 1u) != 0;
    return isExit ? "Exit" : "Open";
}

bool PressandHold::IsExitUnlocked() const {
    return buttonId == kExit && GameManager::instance && GameManager::instance->gameData->isChildLockOff;
}

void PressandHold::OnPress(const PointerEvent&) {
    if (IsExitUnlocked()) {
        GameManager::instance->Exit();
        return;
    }
    SetPanelActive(true);
    StartRoutine("StartHoldTimer", StartHoldTimer());
    StartRoutine("StartDisplay", StartDisplay());
}

void PressandHold::OnRelease(const PointerEvent&) { StopHold(); }

void PressandHold::OnPointerExit(const PointerEvent&) { StopHold(); }

void PressandHold::StopHold() {
    if (!IsExitUnlocked()) StopRoutines("StartHoldTimer");
}

Routine PressandHold::StartHoldTimer() {
    const std::string word = WordFor(buttonId);
    ShowText(kTwoSecondsText + word);
    co_await Wait(kHoldStepSeconds);
    ShowText(kOneSecondText + word);
    co_await Wait(kHoldStepSeconds);
    SetPanelActive(false);
    Perform();
}

Routine PressandHold::StartDisplay() {
    co_await Wait(kDisplaySeconds);
    SetPanelActive(false);
}

void PressandHold::ShowText(const std::string& text) {
    if (secondsText) secondsText->text = text;
    SetPanelActive(true);
}

void PressandHold::SetPanelActive(bool active) {
    if (textPanel) textPanel->SetActive(active);
}

void PressandHold::Perform() {
    GameManager* game = GameManager::instance.Get();
    SceneManagerHome* home = SceneManagerHome::instance.Get();
    switch (buttonId) {
        case kExit: if (game) game->Exit(); break;
        case kRateUsOk: if (home) home->RateUsOKButtonClick(); break;
        case kRateUsNever: if (home) home->RateUsNeverButtonClick(); break;
        case kMoreAppsCanvas: if (home) home->ShowMoreAppsCanvas(true); break;
        case kShare: if (home) home->ShareText(); break;
        case kMoreApps: if (home) home->MoreAppsButtonClick(); break;
        case kVideo: if (home) home->ShowYoutube(); break;
        case kSocialPage: if (home) home->FacebookClick(); break;
        case kInHouseAdNever: if (game && game->inhouseAds) game->inhouseAds->InHouseNeverClick(); break;
        case kInHouseAdOpen: if (game && game->inhouseAds) game->inhouseAds->InHouseAdClick(); break;
        case kMenuPuzzles: if (game) game->LoadLevel(SceneIndex::MenuPuzzles); break;
        case kMenuRhymes: if (game) game->LoadLevel(SceneIndex::MenuRhymes); break;
        default: break;
    }
}

}  // namespace plimble
