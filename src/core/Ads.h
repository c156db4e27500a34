#pragma once
// The ads as the rest of the game sees them. Both are components on the app controller's
// object, made in src/ads (AdmobIntegration and AdInHouse); the controller, the home screen
// and the parental gate reach them through these, so that the app core stays below the ads.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace plimble {

// The ad network's banners and interstitials, as the controller drives them.
class AdNetwork : public Component {
public:
    // A new interstitial; it replaces the last one, loaded or not, shown or not.
    virtual void RequestInterstitial() = 0;
    // Shows the interstitial only if it has finished loading.
    virtual void Showinterstitial() = 0;
    // A fresh banner for the scene in GameManager.level.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// The in-house cross-promotion ad.
class InHouseAd : public Component {
public:
    // The current ad's picture, set by the image cache; the overlay shows it.
    std::shared_ptr<const Texture> adImage;

    // Prepares the ad; once per launch, by the controller at its creation.
    virtual void ReadTextFile() = 0;
    // Puts the ad's overlay over the home screen, which then takes no other taps.
    virtual void ShowInHouseAdCanvas() = 0;
    // The parental gate's InHouseAdOpen: opens the ad's address, marks it done, closes.
    virtual void InHouseAdClick() = 0;
    // The parental gate's InHouseAdNever: marks the ad done, closes.
    virtual void InHouseNeverClick() = 0;
    // Takes the overlay down and gives the taps back.
    virtual void InHouseCanvasClose() = 0;
};

}  // namespace plimble
