#pragma once
// The app's only contact with the ad network, on the app controller's object so that it lives
// for the whole process. It initialises the ad SDK and the mediation adapter before its first
// frame, requests a fresh banner each time one is to be shown (size and edge by the scene,
// BannerFor), hides it on request, and requests and shows interstitials. The controller's
// ShowBanner, HideBanner, ShowInterstitial and LoadLevel decide when; it knows this component
// as an AdNetwork (core/Ads.h).
//
// Ad unit ids and the mediation adapter are settings (adBannerUnitId, adInterstitialUnitId,
// adMediationAdapter). Every request is tagged child-directed while adsChildDirected is on,
// as it is by default: this is a children's game. Failed loads are accepted silently.

#include <memory>

#include "core/Ads.h"
#include "core/SceneIndex.h"
#include "platform/content/ComponentType.h"
#include "platform/services/AdSdk.h"

namespace plimble {

struct BannerPlacement {
    BannerSize size = BannerSize::Standard;
    ScreenEdge edge = ScreenEdge::Bottom;
    bool operator==(const BannerPlacement&) const = default;
};

class AdmobIntegration : public AdNetwork {
public:
    static void Describe(ComponentType::Builder<AdmobIntegration>& type);

    // The banner of scene `level`: the alphabet and skip-to rhymes at the top, the other
    // rhymes full width at the bottom, everything else standard at the bottom.
    [[nodiscard]] static BannerPlacement BannerFor(SceneIndex level);

    // A new banner for GameManager.level; it replaces the last one, which every scene change
    // has hidden already.
    void RequestBanner();
    void RequestInterstitial() override;
    void Showinterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;
    void HandleInterstitialFailedToLoad(const AdError& error);
    void HandleBannerFailedToLoad(const AdError& error);

protected:
    void OnStart() override;

private:
    [[nodiscard]] AdRequest BuildRequest() const;
    [[nodiscard]] std::string Setting(const char* key) const;
    // The SDK, or null in a world without one.
    [[nodiscard]] AdSdk* Sdk() const;

    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<BannerView> bannerView;
};

}  // namespace plimble
