/*
 * Starts the ad SDK, then creates banners and interstitials on request and keeps the latest of
 * each. Methods that need the SDK return quietly when the world has none, so both ad pointers can
 * stay null and are tested before showing or hiding. A banner is requested anew each time it is
 * shown. An interstitial has to be requested ahead, because showing it works only once it has
 * loaded.
 */
#include "ads/AdmobIntegration.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void AdmobIntegration::Describe(ComponentType::Builder<AdmobIntegration>& type) {
    type.Property("interstitial",
                  [](const AdmobIntegration& a) {
                      // Null means none was ever requested, while "not loaded" covers one that is
                      // still loading or has failed.
                      if (!a.interstitial) return Json(nullptr);
                      return Json(a.interstitial->IsLoaded() ? "loaded" : "not loaded");
                  })
        .Property("bannerView", [](const AdmobIntegration& a) { return Json(a.bannerView != nullptr); })
        .Operation("RequestBanner", &AdmobIntegration::RequestBanner)
        .Operation("RequestInterstitial", &AdmobIntegration::RequestInterstitial)
        .Operation("Showinterstitial", &AdmobIntegration::Showinterstitial)
        .Operation("ShowBanner", &AdmobIntegration::ShowBanner)
        .Operation("HideBanner", &AdmobIntegration::HideBanner);
}

BannerPlacement AdmobIntegration::BannerFor(SceneIndex level) {
    // Tested before IsRhyme, so these two scenes get the top edge whatever that function says of
    // them.
    if (level == SceneIndex::RhymesABCSong || level == SceneIndex::RhymesSkipToMy)
        return {BannerSize::Standard, ScreenEdge::Top};
    if (IsRhyme(level)) return {BannerSize::Smart, ScreenEdge::Bottom};
    return {BannerSize::Standard, ScreenEdge::Bottom};
}

void AdmobIntegration::OnStart() {
    // A controller brought by a later load of the home screen goes at the end of this frame,
    // and the SDK is initialised once per process.
    if (GameManager::instance && &GameManager::instance->Object() != &Object()) return;
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    // The callback captures nothing of this component, so it does not depend on the component
    // still existing when the status arrives.
    sdk->Initialize([](const InitializationStatus& status) {
        for (const AdapterStatus& adapter : status) {
            if (adapter.state == AdapterState::NotReady) LogLine("Adapter: " + adapter.adapterClassName + " not ready.");
            else LogLine("Adapter: " + adapter.adapterClassName + " is initialized.");
        }
    });
    // An absent or empty setting means no mediation adapter is started.
    if (const std::string adapter = Setting("adMediationAdapter"); !adapter.empty())
        sdk->InitializeMediationAdapter(adapter);
}

void AdmobIntegration::RequestBanner() {
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    // The placement follows the scene that is current at this moment; a later change of level does
    // not move an existing banner.
    const BannerPlacement placement = BannerFor(GameManager::level);
    bannerView = sdk->CreateBanner(Setting("adBannerUnitId"), placement.size, placement.edge);
    // The failure may be reported after this component has gone; the Ref then tests false and the
    // handler is skipped. It is attached before LoadAd so that an early failure is not missed.
    Ref<AdmobIntegration> self = this;
    bannerView->OnFailedToLoad([self](const AdError& error) {
        if (self) self->HandleBannerFailedToLoad(error);
    });
    bannerView->LoadAd(BuildRequest());
}

void AdmobIntegration::RequestInterstitial() {
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    // Replaces the interstitial held so far, loaded or not.
    interstitial = sdk->CreateInterstitial(Setting("adInterstitialUnitId"));
    Ref<AdmobIntegration> self = this;
    interstitial->OnFailedToLoad([self](const AdError& error) {
        if (self) self->HandleInterstitialFailedToLoad(error);
    });
    interstitial->LoadAd(BuildRequest());
}

void AdmobIntegration::Showinterstitial() {
    // One that is not ready is skipped, not shown later when its load finishes.
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdmobIntegration::ShowBanner() {
    RequestBanner();
    // Show follows the load request directly, without waiting for the result. The pointer is still
    // null if there has never been an SDK to create a banner.
    if (bannerView) bannerView->Show();
}

void AdmobIntegration::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// No retry: a banner that fails simply does not appear, and the game goes on without it.
void AdmobIntegration::HandleBannerFailedToLoad(const AdError&) {}

// No retry: the next scene change requests a new one.
void AdmobIntegration::HandleInterstitialFailedToLoad(const AdError&) {}

AdRequest AdmobIntegration::BuildRequest() const {
    const Settings& settings = *GetWorld().GetServices().settings;
    AdRequest request;
    // Missing only in a bare test world; a children's game asks for child-directed ads then too.
    request.tagForChildDirectedTreatment = !settings.Has("adsChildDirected") || settings.GetBool("adsChildDirected");
    return request;
}

// An absent key reads as an empty string, so callers need not tell it from an empty setting.
std::string AdmobIntegration::Setting(const char* key) const {
    const Settings& settings = *GetWorld().GetServices().settings;
    return settings.Has(key) ? settings.GetString(key) : std::string();
}

// The services keep ownership; callers here fetch the pointer for each use and do not store it.
AdSdk* AdmobIntegration::Sdk() const { return GetWorld().GetServices().ads.get(); }

}  // namespace plimble
