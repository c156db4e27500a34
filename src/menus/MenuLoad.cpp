/*
 * Starting the menu lets taps through and draws a random ad; a click opens the link of the ad on
 * show and draws another. adNumber ties the two together: LoadRandomAd sets it along with the
 * picture, and AppAdClick turns it into a link before the next draw changes it.
 */
#include "menus/MenuLoad.h"

#include <string>

#include "core/GameManager.h"
#include "core/OutwardLinks.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
// A key the settings lack leaves its part of the address empty, with a warning.
std::string Setting(const Settings& settings, const std::string& key) {
    if (settings.Has(key)) return settings.GetString(key);
    LogWarning("settings have no " + key + "; its address is left empty");
    return {};
}

std::string StoreLinkOf(const Settings& settings, int adNumber) {
    if (adNumber >= 0 && adNumber < MenuLoad::kStoreLinkCount)
        return Setting(settings, "menuAdLink" + std::to_string(adNumber + 1));
    // The two settings are joined with nothing between them, so the link form must end exactly
    // where the publisher's name is to begin.
    return Setting(settings, "publisherSearchDeepLinkForm") + Setting(settings, "publisherName");
}
}  // namespace

void MenuLoad::Describe(ComponentType::Builder<MenuLoad>& type) {
    type.Field("adImages", &MenuLoad::adImages, kRequired)
        .Field("adImageMenu", &MenuLoad::adImageMenu, kRequired)
        .Field("adNumber", &MenuLoad::adNumber)
        .Operation("LoadRandomAd", &MenuLoad::LoadRandomAd)
        .Operation("AppAdClick", &MenuLoad::AppAdClick)
        .Check([](const MenuLoad& m) { return m.adImages.empty() ? "adImages must list at least one picture" : ""; });
}

void MenuLoad::OnStart() {
    GameManager* controller = GameManager::instance.Get();
    if (controller) {
        if (GameManager::level == SceneIndex::MenuRhymes) controller->ShowInterstitial();
        // Done for every menu, not just the rhymes menu, so that a block left by the previous
        // scene does not carry over.
        GameManager::BlockTaps(false);
    }
    LoadRandomAd();
}

void MenuLoad::LoadRandomAd() {
    if (adImages.empty()) return;
    // The number indexes adImages directly, so it must stay below the picture count. The last
    // picture is not excluded, so the same ad can come up twice in a row.
    adNumber = GetWorld().GetRandom().Range(0, static_cast<int>(adImages.size()));
    if (adImageMenu) adImageMenu->sprite = adImages[static_cast<size_t>(adNumber)];
}

void MenuLoad::AppAdClick() {
    LogLine(std::to_string(adNumber));
    Services& services = GetWorld().GetServices();
    // The settings can come from outside the game, so their links are checked as every outward link is.
    const std::string link = StoreLinkOf(*services.settings, adNumber);
    // A missing setting for a numbered ad ends up here as an empty link; Setting has already
    // warned about it, so nothing more is logged.
    if (!link.empty()) {
        if (!IsOpenableAddress(link))
            LogLine("Not opened, not an http, https or market address: " + link);
        else if (const OpenResult result = services.urls->Open(link); !result.ok)
            LogLine(result.error);
    }
    // Reached whether the link was opened, refused, failed or empty, so a click always draws
    // again.
    LoadRandomAd();
}

}  // namespace plimble
