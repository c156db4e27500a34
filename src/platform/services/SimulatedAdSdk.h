#pragma once
// The ad SDK of desktop and headless runs, behaving as a real one does in test mode: no
// network, a load takes a fixed time of game clock and is filled by a seeded draw, and what
// appears on or leaves the screen is written to the log: "[ads] banner shown smart bottom",
// "[ads] banner hidden", "[ads] interstitial shown", "[ads] interstitial closed" (showing a
// banner already shown, or hiding one already hidden, writes nothing).
//
// A shown interstitial covers the screen as a labelled test ad with a close control and
// pauses the game until it is closed: by a tap on the control, or by the simulated viewer
// after `interstitialSeconds` of real time, so that a headless run without touches goes on.
// Initialisation reports its own adapter and each mediation adapter, ready unless the settings
// say otherwise.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdSdk.h"

namespace plimble {

class Random;
class Settings;

struct SimulatedAdSdkDef {
    float loadSeconds = 1.5f;          // game seconds from LoadAd to its result
    float fillRate = 1.0f;             // share of loads that get an ad, 0..1
    float interstitialSeconds = 5.0f;  // the viewer closes a shown interstitial after this; 0: never
    std::map<std::string, bool> adapterReady;  // by adapter name; one not named is ready

    // From adsSimulatedLoadSeconds, adsSimulatedFillRate, adsSimulatedInterstitialSeconds and
    // adsSimulatedAdapterReady; throws SettingsError for a negative time or a fill rate
    // outside 0..1.
    static SimulatedAdSdkDef FromSettings(const Settings& settings);
};

// A load in flight, settled by the SDK's poll.
struct SimulatedLoad {
    bool isPending = false;
    double startedAt = 0;  // game seconds
};

class SimulatedBannerView final : public BannerView {
public:
    SimulatedBannerView(std::string unitId, BannerSize size, ScreenEdge edge)
        : unitId_(std::move(unitId)), size_(size), edge_(edge) {}

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;

    [[nodiscard]] const std::string& UnitId() const { return unitId_; }
    [[nodiscard]] BannerSize Size() const { return size_; }
    [[nodiscard]] ScreenEdge Edge() const { return edge_; }
    // Shown and not hidden since; an ad is drawn only once it is also loaded.
    [[nodiscard]] bool IsVisible() const { return isVisible_; }
    [[nodiscard]] bool IsLoaded() const { return isLoaded_; }
    [[nodiscard]] bool IsLoadPending() const { return load_.isPending; }
    // Whether the last load asked for child-directed ads.
    [[nodiscard]] bool IsChildDirected() const { return isChildDirected_; }

private:
    friend class SimulatedAdSdk;
    bool isChildDirected_ = false;
    std::string unitId_;
    BannerSize size_;
    ScreenEdge edge_;
    bool isVisible_ = false;
    bool isLoaded_ = false;
    SimulatedLoad load_;
};

class SimulatedInterstitialAd final : public InterstitialAd {
public:
    explicit SimulatedInterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override;
    [[nodiscard]] bool IsLoaded() const override { return isLoaded_; }
    // Without a loaded ad nothing is shown and nothing is logged.
    void Show() override;

    [[nodiscard]] const std::string& UnitId() const { return unitId_; }
    [[nodiscard]] int TimesShown() const { return timesShown_; }
    [[nodiscard]] bool IsLoadPending() const { return load_.isPending; }
    [[nodiscard]] bool IsChildDirected() const { return isChildDirected_; }

private:
    friend class SimulatedAdSdk;
    std::string unitId_;
    bool isLoaded_ = false;
    bool isChildDirected_ = false;
    bool isOnScreen_ = false;
    float onScreenSeconds_ = 0;  // real time it has covered the screen
    int timesShown_ = 0;
    SimulatedLoad load_;
};

class SimulatedAdSdk final : public AdSdk {
public:
    static constexpr const char* kAdapterName = "plimble.ads.SimulatedNetworkAdapter";
    static constexpr const char* kNoFill = "no fill";

    // `random` is the World's random source; fill draws come from it in poll order.
    SimulatedAdSdk(const SimulatedAdSdkDef& def, Random& random) : def_(def), random_(random) {}

    void Initialize(InitializationHandler onComplete) override;
    void InitializeMediationAdapter(const std::string& adapterName) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size, ScreenEdge edge) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    // Settles every load whose time is up, then drops the ads that nobody else holds and
    // that are not on screen (their pending loads end without a result).
    void Poll() override;
    [[nodiscard]] std::vector<BannerOnScreen> BannersOnScreen() const override;
    [[nodiscard]] std::optional<FullScreenAdOnScreen> FullScreenAd() const override;
    // Closes the interstitial on a tap on its close control or once the viewer's time is up;
    // a tap anywhere else does nothing (the test ad opens no page).
    void StepFullScreenAd(float seconds, std::optional<Vector2> tap, int width, int height) override;

    [[nodiscard]] const SimulatedAdSdkDef& Def() const { return def_; }
    [[nodiscard]] const std::vector<std::string>& MediationAdapters() const { return adapters_; }
    // The banners it holds, in the order they were made.
    [[nodiscard]] const std::vector<std::shared_ptr<SimulatedBannerView>>& Banners() const { return banners_; }
    [[nodiscard]] std::vector<std::shared_ptr<SimulatedBannerView>> VisibleBanners() const;
    [[nodiscard]] const std::vector<std::shared_ptr<SimulatedInterstitialAd>>& Interstitials() const {
        return interstitials_;
    }

private:
    // Settles `load` if its time is up: true when it was due, with the fill draw's verdict.
    bool Settle(SimulatedLoad& load, double now, bool& isFilled);
    [[nodiscard]] SimulatedInterstitialAd* OnScreen() const;

    SimulatedAdSdkDef def_;
    Random& random_;
    std::vector<InitializationHandler> initializations_;
    std::vector<std::string> adapters_;
    std::vector<std::shared_ptr<SimulatedBannerView>> banners_;
    std::vector<std::shared_ptr<SimulatedInterstitialAd>> interstitials_;
};

}  // namespace plimble
