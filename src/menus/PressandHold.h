#pragma once
// The parental gate on a control: a tap does nothing, a two-second hold performs the
// control's one action, chosen by `buttonId`. While held, the text panel counts down from two
// seconds to one; letting go or sliding off stops the count, and the text goes two seconds
// after the press whatever happens. A parent who turned the exit lock off (the record's
// isChildLockOff) leaves with the exit control (id 0) on a plain press.
// Ids 10 and 11 dismiss and open the in-house ad.

#include <string>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Text.h"

namespace plimble {

class PressandHold : public Component, public PointerHandler {
public:
    static void Describe(ComponentType::Builder<PressandHold>& type);

    Ref<SceneObject> textPanel;  // carries secondsText; shown while the instruction stands
    Ref<Text> secondsText;
    int buttonId = 0;  // the action, see Perform

    // "Exit" for the ids that leave something (0, 2, 10, 12, 13), "Open" for all others.
    [[nodiscard]] static std::string WordFor(int buttonId);

    [[nodiscard]] unsigned HandledPointerEvents() const override { return kPress | kRelease | kPointerExit; }
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

private:
    Routine StartHoldTimer();
    Routine StartDisplay();
    [[nodiscard]] bool IsExitUnlocked() const;
    void ShowText(const std::string& text);
    void SetPanelActive(bool active);
    void StopHold();
    void Perform();
};

}  // namespace plimble
