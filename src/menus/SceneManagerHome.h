#pragma once
// The director of the home screen. Each start of the home screen counts the launch, may ask
// for a rating, hides the rate button from new users and fetches the current more-apps link
// from the maker's server. It also carries the home screen's ways out (sharing, the store,
// the maker's other apps, video and social pages), which the parental gate calls once a
// hold is complete, and opens and closes the more-apps canvas, the settings panel and the
// rate-us dialog. Others reach it through `instance`.
//
// On every second start of the home screen in a launch it shows the in-house ad, when no
// rating was asked for and the ad's picture is ready. Each start also removes the puzzle scene
// service left over from earlier puzzle scenes, so the next puzzle scene brings its own.

#include <memory>
#include <string>

#include "core/OutwardLinks.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/services/UrlOpener.h"

namespace plimble {

struct Template;

class SceneManagerHome : public Component {
public:
    static void Describe(ComponentType::Builder<SceneManagerHome>& type);

    // The live home screen director; empty while the home screen is not loaded.
    static Ref<SceneManagerHome> instance;

    Ref<Camera> myCamera;          // the main camera when left empty
    Ref<SceneObject> rateButton;   // hidden for users with fewer than 3 counted launches
    Ref<SceneObject> notificationPanel;
    std::shared_ptr<const Template> rateUsPrefab;
    Ref<SceneObject> moreAppsCanvas;  // the maker's other apps; inactive until opened

    void ShareText();
    void ShowMoreAppsCanvas(bool status);
    void MoreAppsButtonClick();
    // 1 to 17: that other app's store page; 18: the more-apps link; anything else: nothing.
    void AppAdClick(int appId);
    void ShowYoutube();
    void FacebookClick();
    void TogglePanel(SceneObject* panel);
    void ShowSetting(bool status);
    void ShowRateButton();

    void ShowRateUsCanvas();
    // Also clears the modal switch when no dialog is open.
    void HideRateUsCanvas();
    void RateUsOKButtonClick();
    void RateUsNeverButtonClick();

    [[nodiscard]] const std::string& MoreAppsLink() const { return MOREAPPS; }
    [[nodiscard]] const Ref<SceneObject>& RateUs() const { return rateUs; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine MoreAppLink();
    // Whether this start asks for a rating; draws the one-in-three chance only when the
    // user qualifies at all.
    bool IsRateUsDue();
    void CountLaunch();
    void ShowInHouseAdIfDue();
    void DestroyOnHomeScreen();
    // Hands `address` to the system unless it is not one the game opens (IsOpenableAddress).
    OpenResult TryOpen(const std::string& address);
    // TryOpen, with a log line when it fails.
    void Open(const std::string& address);
    // Open, and on failure `fallback` instead.
    void OpenOrFallBack(const std::string& address, const std::string& fallback);

    Ref<SceneObject> rateUs;
    std::string MOREAPPS;
    OutwardLinks links_;
    bool isInstance_ = false;
};

}  // namespace plimble
