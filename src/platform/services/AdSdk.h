#pragma once
// The mobile ad SDK as the game uses it: initialisation with per-adapter status, banner views
// and interstitial ads with load, show, hide and load-failed events.
//
// A phone's SDK draws its ads itself and puts an interstitial up in a screen of its own, which
// pauses the app until the viewer closes it. A front end whose SDK has no screen of its own
// (the desktop's simulated one) asks it what is on screen instead: the banners to draw, and
// the full-screen ad that pauses the game, which the front end draws, feeds with taps and
// steps until it closes.
//
// The SDK owns every ad it makes and hands out shared handles; holders may keep them weakly.
// An ad stays valid while anyone holds it, so a banner replaced in a field by a new one lives
// on (hidden or not) until the SDK drops it. Callbacks run on the main thread, from Poll().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace plimble {

enum class BannerSize {
    Standard,  // the fixed phone banner
    Smart,     // the full width of the screen
};
enum class ScreenEdge { Top, Bottom };

// A banner's place as front ends draw it: the screen's height is kScreenHeightDp, a standard
// banner 320 dp wide and centred, a smart one the screen's width.
constexpr float kScreenHeightDp = 360;
constexpr float kStandardBannerWidthDp = 320;
[[nodiscard]] constexpr float BannerHeightDp(BannerSize size) { return size == BannerSize::Standard ? 50 : 32; }
enum class AdapterState { NotReady, Ready };

// Words for log lines: "standard", "smart", "top", "bottom".
[[nodiscard]] const char* BannerSizeName(BannerSize size);
[[nodiscard]] const char* ScreenEdgeName(ScreenEdge edge);

struct AdapterStatus {
    std::string adapterClassName;
    AdapterState state = AdapterState::NotReady;
};
// In the order the SDK reports them.
using InitializationStatus = std::vector<AdapterStatus>;
using InitializationHandler = std::function<void(const InitializationStatus&)>;

// What an ad is loaded with: no targeting and no extras, only the tag that asks the network
// for ads fit for children (no personalisation, no tracking), which the stores' rules for
// children's apps and children's-privacy law require of this game.
struct AdRequest {
    bool tagForChildDirectedTreatment = false;
};

struct AdError {
    std::string message;
};
using AdFailedHandler = std::function<void(const AdError&)>;

// What banners and interstitials share: a load that may fail.
class Ad {
public:
    virtual ~Ad() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // One handler at a time; a later one replaces it. Register it before loading.
    void OnFailedToLoad(AdFailedHandler handler) { onFailedToLoad_ = std::move(handler); }

protected:
    void ReportFailedToLoad(const AdError& error) const;

private:
    AdFailedHandler onFailedToLoad_;
};

class BannerView : public Ad {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class InterstitialAd : public Ad {
public:
    // A loaded interstitial can be shown once; showing it uses it up.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// A banner as a front end that draws it sees it: loaded, shown and not hidden since.
struct BannerOnScreen {
    BannerSize size = BannerSize::Standard;
    ScreenEdge edge = ScreenEdge::Bottom;
};

// Where a banner lies on a screen of `width` by `height` pixels (origin at the bottom left), as
// the phone SDKs size them in density-independent pixels: the screen stands for a phone held
// sideways, 360 dp high, where a smart banner is the full width and 32 dp high (50 dp only on
// screens over 400 dp high) and a standard one 320 by 50 dp, centred on its edge.
[[nodiscard]] Rect BannerRect(const BannerOnScreen& banner, int width, int height);

// The full-screen ad in front of the app.
struct FullScreenAdOnScreen {
    std::string unitId;
    bool isTestAd = true;  // labelled as a test ad, as SDKs do in test mode
};

// Where a full-screen ad's parts lie on a screen of `width` by `height` pixels (origin at the
// bottom left): the drawing and the taps of the front end and the SDK follow the same layout.
struct FullScreenAdLayout {
    Rect badge;        // the "Test Ad" badge, top left
    Rect closeButton;  // the close control, top right, large enough for a finger
    Rect headline;     // the ad's text, in the middle
};
[[nodiscard]] FullScreenAdLayout LayOutFullScreenAd(int width, int height);

class AdSdk {
public:
    virtual ~AdSdk() = default;
    // `onComplete` runs once, from a later Poll, with every adapter's state.
    virtual void Initialize(InitializationHandler onComplete) = 0;
    virtual void InitializeMediationAdapter(const std::string& adapterName) = 0;
    [[nodiscard]] virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                                   ScreenEdge edge) = 0;
    [[nodiscard]] virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // Called at the start of every frame: delivers finished loads and initialisation.
    virtual void Poll() {}

    // --- for front ends that draw the ads (an SDK with a screen of its own leaves these) ---
    // Bottom-most first.
    [[nodiscard]] virtual std::vector<BannerOnScreen> BannersOnScreen() const { return {}; }
    // The full-screen ad now up, if any. While one is up the app is paused as a phone pauses it
    // under an ad: the front end runs no game frame, keeps the game's sound silent, draws the
    // ad over the last picture and calls StepFullScreenAd instead of the game's frame.
    [[nodiscard]] virtual std::optional<FullScreenAdOnScreen> FullScreenAd() const { return std::nullopt; }
    // One frame of the full-screen ad: `seconds` of real time have passed, and `tap` is where a
    // touch began this frame on a `width` by `height` screen, if one did.
    virtual void StepFullScreenAd(float /*seconds*/, std::optional<Vector2> /*tap*/, int /*width*/, int /*height*/) {}
};

}  // namespace plimble
