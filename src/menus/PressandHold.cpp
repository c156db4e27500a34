/*
 * Runs the gate with two routines started by the same press: StartHoldTimer counts the hold and
 * ends in Perform, while StartDisplay only takes the panel away. Release and pointer exit both go
 * to StopHold, which ends the timer but leaves the display routine to finish. holdingFinger_ ties
 * the hold to the pointer that began it, and turn_ is taken before the timer starts because the
 * timer hands it to HoldTurn at the end.
 */
#include "menus/PressandHold.h"

#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "menus/HoldTurn.h"
#include "menus/SceneManagerHome.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr float kHoldStepSeconds = 1.0f;  // each of the two counted seconds
constexpr float kDisplaySeconds = 2.0f;   // how long a press shows the instruction
constexpr const char* kTwoSecondsText = "Press  &  Hold  for  2  seconds  to  ";
constexpr const char* kOneSecondText = "Press  &  Hold  for  1  second   to  ";
}  // namespace

void PressandHold::Describe(ComponentType::Builder<PressandHold>& type) {
    type.Field("textPanel", &PressandHold::textPanel, kRequired)
        .Field("secondsText", &PressandHold::secondsText, kRequired)
        .Field("buttonId", &PressandHold::buttonId, kRequired);
}

std::string PressandHold::WordFor(int buttonId) {
    for (const GateControl& control : kGateControls)
        if (static_cast<int>(control.action) == buttonId) return control.word;
    // Ids 3 and 4 have no entry: they read "Open" here, and Perform's default case then does
    // nothing.
    return "Open";
}

bool PressandHold::IsExitUnlocked() const {
    return Action() == GateAction::Exit && GameManager::instance && GameManager::instance->gameData->isChildLockOff;
}

void PressandHold::OnPress(const PointerEvent& event) {
    if (holdingFinger_ != kNoFinger) return;
    holdingFinger_ = event.pointerId;
    // The unlocked exit needs no count, so it returns before a turn is taken; holdingFinger_ stays
    // set until this pointer lifts or leaves.
    if (IsExitUnlocked()) {
        GameManager::instance->Exit();
        return;
    }
    turn_ = HoldTurn::Begin();
    SetPanelActive(true);
    StartRoutine("StartHoldTimer", StartHoldTimer());
    StartRoutine("StartDisplay", StartDisplay());
}

void PressandHold::OnRelease(const PointerEvent& event) { StopHold(event.pointerId); }

void PressandHold::OnPointerExit(const PointerEvent& event) { StopHold(event.pointerId); }

void PressandHold::StopHold(int finger) {
    // If sliding off and lifting are both reported for one pointer, the first call clears
    // holdingFinger_ and the second stops here. Another finger's lift leaves the hold running.
    if (finger != holdingFinger_) return;
    holdingFinger_ = kNoFinger;
    // When the finger lets go at 0.5 s, the timer ends before Perform, and StartDisplay still
    // hides the panel at 2 s.
    if (!IsExitUnlocked()) StopRoutines("StartHoldTimer");
}

Routine PressandHold::StartHoldTimer() {
    const std::string word = WordFor(buttonId);
    ShowText(kTwoSecondsText + word);
    co_await Wait(kHoldStepSeconds);
    ShowText(kOneSecondText + word);
    co_await Wait(kHoldStepSeconds);
    SetPanelActive(false);
    // Reached only after both waits, 1 s + 1 s; the action comes last since it may change the
    // scene.
    if (HoldTurn::Complete(turn_)) Perform();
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
    switch (Action()) {
        case GateAction::Exit: if (game) game->Exit(); break;
        case GateAction::RateUsOk: if (home) home->RateUsOKButtonClick(); break;
        case GateAction::RateUsNever: if (home) home->RateUsNeverButtonClick(); break;
        case GateAction::MoreAppsCanvas: if (home) home->ShowMoreAppsCanvas(true); break;
        case GateAction::Share: if (home) home->ShareText(); break;
        case GateAction::MoreApps: if (home) home->MoreAppsButtonClick(); break;
        case GateAction::Video: if (home) home->ShowYoutube(); break;
        case GateAction::SocialPage: if (home) home->FacebookClick(); break;
        case GateAction::InHouseAdNever: if (game && game->inhouseAds) game->inhouseAds->InHouseNeverClick(); break;
        case GateAction::InHouseAdOpen: if (game && game->inhouseAds) game->inhouseAds->InHouseAdClick(); break;
        case GateAction::MenuPuzzles: if (game) game->LoadLevel(SceneIndex::MenuPuzzles); break;
        case GateAction::MenuRhymes: if (game) game->LoadLevel(SceneIndex::MenuRhymes); break;
        default: break;
    }
}

}  // namespace plimble
