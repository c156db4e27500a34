#pragma once
// The mobile ad SDK as the game uses it: initialisation with per-adapter status, banner views
// and interstitial ads with load, show, hide and load-failed events.
//
// The SDK owns every ad it makes and hands out shared handles; holders may keep them weakly.
// An ad stays valid while anyone holds it, so a banner replaced in a field by a new one lives
// on (hidden or not) until the SDK drops it. Callbacks run on the main thread, from Poll().

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plimble {

enum class BannerSize {
    Standard,  // the fixed phone banner
    Smart,     // the full width of the screen
};
enum class ScreenEdge { Top, Bottom };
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

// What an ad is loaded with. The game asks for no targeting and no extras, so it carries
// nothing; it is a type so that a back end can grow options without touching callers.
struct AdRequest {};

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
};

}  // namespace plimble
