#pragma once
// The parental gate on a control: a tap does nothing, a two-second hold performs the
// control's one action, chosen by `buttonId` (kGateControls). While held, the text panel
// counts down from two seconds to one; letting go or sliding off stops the count, and the
// text goes two seconds after the press whatever happens. A parent who turned the exit lock
// off (the record's isChildLockOff) leaves with the exit control on a plain press. However
// many fingers press the control, one hold acts once (HoldTurn).

#include <array>
#include <string>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Text.h"

namespace plimble {

// The gate's actions, valued as the scene files' `buttonId`s.
enum class GateAction : int {
    Exit = 0,
    RateUsOk = 1,
    RateUsNever = 2,
    MoreAppsCanvas = 5,
    Share = 6,
    MoreApps = 7,
    Video = 8,
    SocialPage = 9,
    InHouseAdNever = 10,
    InHouseAdOpen = 11,
    MenuPuzzles = 12,
    MenuRhymes = 13,
};

// Each action with the word its instruction ends with: "Exit" for the ones that leave
// something (the game, the rate-us dialog, the in-house ad, a puzzle or a rhyme for its menu).
struct GateControl {
    GateAction action;
    const char* word;
};
inline constexpr std::array<GateControl, 12> kGateControls{{
    {GateAction::Exit, "Exit"},
    {GateAction::RateUsOk, "Open"},
    {GateAction::RateUsNever, "Exit"},
    {GateAction::MoreAppsCanvas, "Open"},
    {GateAction::Share, "Open"},
    {GateAction::MoreApps, "Open"},
    {GateAction::Video, "Open"},
    {GateAction::SocialPage, "Open"},
    {GateAction::InHouseAdNever, "Exit"},
    {GateAction::InHouseAdOpen, "Open"},
    {GateAction::MenuPuzzles, "Exit"},
    {GateAction::MenuRhymes, "Exit"},
}};

class PressandHold : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<PressandHold>& type);

    Ref<SceneObject> textPanel;  // carries secondsText; shown while the instruction stands
    Ref<Text> secondsText;
    int buttonId = 0;  // a GateAction

    [[nodiscard]] GateAction Action() const { return static_cast<GateAction>(buttonId); }
    // The id's word in kGateControls; "Open" for an id that is not there.
    [[nodiscard]] static std::string WordFor(int buttonId);

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kPress | kRelease | kPointerExit; }
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    // A control put away under a finger hears no lift: the next press holds anew.
    void OnDisable() override { holdingFinger_ = kNoFinger; }

private:
    Routine StartHoldTimer();
    Routine StartDisplay();
    [[nodiscard]] bool IsExitUnlocked() const;
    void ShowText(const std::string& text);
    void SetPanelActive(bool active);
    void StopHold(int finger);
    void Perform();

    int holdingFinger_ = kNoFinger;  // the pointer whose press began the hold under way
    unsigned turn_ = 0;              // HoldTurn::Begin at that press
    static constexpr int kNoFinger = -1;
};

}  // namespace plimble
