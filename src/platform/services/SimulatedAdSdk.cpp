/*
 * Plays an ad network on the game clock. LoadAd only notes the time; Poll later settles the load
 * by a random draw, then calls the handlers of initialisation and of failed loads, and lastly
 * drops ads nobody else holds. A shown interstitial is timed by StepFullScreenAd instead, from the
 * seconds its caller passes. The SDK shares ownership of each ad with whoever asked for it.
 */
#include "platform/services/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/time/GameClock.h"
#include "platform/services/Settings.h"

namespace plimble {

// Load time and fill rate must be in the settings, since GetFloat throws on a missing key; the
// other two keep the struct's defaults when absent.
SimulatedAdSdkDef SimulatedAdSdkDef::FromSettings(const Settings& settings) {
    SimulatedAdSdkDef def;
    def.loadSeconds = settings.GetFloat("adsSimulatedLoadSeconds");
    def.fillRate = settings.GetFloat("adsSimulatedFillRate");
    if (settings.Has("adsSimulatedInterstitialSeconds"))
        def.interstitialSeconds = settings.GetFloat("adsSimulatedInterstitialSeconds");
    if (settings.Has("adsSimulatedAdapterReady")) {
        const Json& ready = settings.Values().at("adsSimulatedAdapterReady");
        if (!ready.is_object()) throw SettingsError("settings: adsSimulatedAdapterReady must be an object of adapter names");
        for (const auto& [name, value] : ready.items()) {
            if (!value.is_boolean())
                throw SettingsError("settings: adsSimulatedAdapterReady." + name + " must be true or false");
            def.adapterReady[name] = value.get<bool>();
        }
    }
    auto checkSeconds = [&settings](const char* key, float seconds) {
        if (!std::isfinite(seconds) || seconds < 0)
            throw SettingsError(std::string("settings: ") + key + " must be 0 or more seconds, not " + settings.Shown(key));
    };
    checkSeconds("adsSimulatedLoadSeconds", def.loadSeconds);
    if (settings.Has("adsSimulatedInterstitialSeconds"))
        checkSeconds("adsSimulatedInterstitialSeconds", def.interstitialSeconds);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(def.fillRate >= 0 && def.fillRate <= 1))
        throw SettingsError("settings: adsSimulatedFillRate must be between 0 and 1, not " +
                            settings.Shown("adsSimulatedFillRate"));
    return def;
}

// Starts the wait afresh: a second call while one is pending moves the start time, and the two
// give one result. A visible banner leaves BannersOnScreen until the new load is filled.
void SimulatedBannerView::LoadAd(const AdRequest& request) {
    isChildDirected_ = request.tagForChildDirectedTreatment;
    isLoaded_ = false;
    load_ = {true, GameClockNow()};
}

void SimulatedBannerView::Show() {
    if (isVisible_) return;
    isVisible_ = true;
    LogLine(std::string("[ads] banner shown ") + BannerSizeName(size_) + " " + ScreenEdgeName(edge_));
}

void SimulatedBannerView::Hide() {
    if (!isVisible_) return;
    isVisible_ = false;
    LogLine("[ads] banner hidden");
}

void SimulatedInterstitialAd::LoadAd(const AdRequest& request) {
    isChildDirected_ = request.tagForChildDirectedTreatment;
    isLoaded_ = false;
    load_ = {true, GameClockNow()};
}

void SimulatedInterstitialAd::Show() {
    if (!isLoaded_) return;
    // One load pays for one showing; the next Show does nothing until another LoadAd is filled.
    isLoaded_ = false;
    isOnScreen_ = true;
    onScreenSeconds_ = 0;
    ++timesShown_;
    LogLine("[ads] interstitial shown");
}

// The handler is kept until the next Poll, so it never runs inside this call, and adapters added
// before that Poll are still in its status.
void SimulatedAdSdk::Initialize(InitializationHandler onComplete) {
    initializations_.push_back(std::move(onComplete));
}

void SimulatedAdSdk::InitializeMediationAdapter(const std::string& adapterName) { adapters_.push_back(adapterName); }

// The list keeps one handle and the caller gets another; Poll reads the count of handles to see
// when the caller has let go.
std::shared_ptr<BannerView> SimulatedAdSdk::CreateBanner(const std::string& unitId, BannerSize size,
                                                         ScreenEdge edge) {
    return banners_.emplace_back(std::make_shared<SimulatedBannerView>(unitId, size, edge));
}

std::shared_ptr<InterstitialAd> SimulatedAdSdk::CreateInterstitial(const std::string& unitId) {
    return interstitials_.emplace_back(std::make_shared<SimulatedInterstitialAd>(unitId));
}

// With the default 1.5 seconds, a load begun at 10 is due at 11.5, less the tolerance; before that
// `isFilled` is left alone. Each settled load takes exactly one draw, even at a fill rate of 1, so
// changing the rate does not change how many draws are used.
bool SimulatedAdSdk::Settle(SimulatedLoad& load, double now, bool& isFilled) {
    if (!load.isPending || now < load.startedAt + def_.loadSeconds - kWaitTolerance) return false;
    load.isPending = false;
    // A draw of exactly 1 would miss a fill rate of 1, which promises an ad every time.
    isFilled = random_.Value() < def_.fillRate || def_.fillRate >= 1.0f;
    return true;
}

void SimulatedAdSdk::Poll() {
    double now = GameClockNow();
    // Every result is settled before any handler runs, so that an ad created or reloaded by a
    // handler waits for a later poll instead of meeting this one.
    std::vector<std::function<void()>> failures;
    for (const auto& banner : banners_) {
        bool isFilled = false;
        if (!Settle(banner->load_, now, isFilled)) continue;
        banner->isLoaded_ = isFilled;
        if (!isFilled) failures.push_back([banner] { banner->ReportFailedToLoad({kNoFill}); });
    }
    for (const auto& interstitial : interstitials_) {
        bool isFilled = false;
        if (!Settle(interstitial->load_, now, isFilled)) continue;
        interstitial->isLoaded_ = isFilled;
        if (!isFilled) failures.push_back([interstitial] { interstitial->ReportFailedToLoad({kNoFill}); });
    }
    InitializationStatus status;
    auto stateOf = [this](const std::string& name) {
        const auto it = def_.adapterReady.find(name);
        return it == def_.adapterReady.end() || it->second ? AdapterState::Ready : AdapterState::NotReady;
    };
    if (!initializations_.empty()) {
        status.push_back({kAdapterName, stateOf(kAdapterName)});
        for (const std::string& adapter : adapters_) status.push_back({adapter, stateOf(adapter)});
    }
    // Emptied before the handlers run, so that one calling Initialize adds to a fresh list, served
    // by the next Poll, and not to the one being walked.
    for (const auto& handler : std::exchange(initializations_, {})) handler(status);
    for (const auto& report : failures) report();
    failures.clear();  // its copies of the handles would keep every failed ad alive

    // The SDK's own handle is the last one: nobody can show, hide or hear from the ad again.
    std::erase_if(banners_, [](const auto& b) { return b.use_count() == 1 && !b->isVisible_; });
    // An interstitial on screen stays even when its owner has let go, or it would vanish without
    // being closed; the first Poll after its closing drops it.
    std::erase_if(interstitials_, [](const auto& i) { return i.use_count() == 1 && !i->isOnScreen_; });
}

std::vector<BannerOnScreen> SimulatedAdSdk::BannersOnScreen() const {
    std::vector<BannerOnScreen> shown;
    for (const auto& banner : banners_)
        if (banner->isVisible_ && banner->isLoaded_) shown.push_back({banner->size_, banner->edge_});
    return shown;
}

// If several are shown, the one made first is returned, and the time of the others stands still
// until it closes. The pointer is good only while the list holds the ad.
SimulatedInterstitialAd* SimulatedAdSdk::OnScreen() const {
    for (const auto& interstitial : interstitials_)
        if (interstitial->isOnScreen_) return interstitial.get();
    return nullptr;
}

std::optional<FullScreenAdOnScreen> SimulatedAdSdk::FullScreenAd() const {
    if (const SimulatedInterstitialAd* shown = OnScreen()) return FullScreenAdOnScreen{shown->unitId_, true};
    return std::nullopt;
}

void SimulatedAdSdk::StepFullScreenAd(float seconds, std::optional<Vector2> tap, int width, int height) {
    SimulatedInterstitialAd* shown = OnScreen();
    if (!shown) return;
    shown->onScreenSeconds_ += seconds;
    const bool isClosedByTap = tap && LayOutFullScreenAd(width, height).closeButton.Contains(*tap);
    // At 5 seconds and steps of 0.25, the twentieth step closes it. A setting of 0 leaves only the
    // tap.
    const bool isViewerDone = def_.interstitialSeconds > 0 &&
                              shown->onScreenSeconds_ + kWaitTolerance >= def_.interstitialSeconds;
    if (!isClosedByTap && !isViewerDone) return;
    shown->isOnScreen_ = false;
    LogLine("[ads] interstitial closed");
}

// Unlike BannersOnScreen, this includes banners shown with no ad loaded.
std::vector<std::shared_ptr<SimulatedBannerView>> SimulatedAdSdk::VisibleBanners() const {
    std::vector<std::shared_ptr<SimulatedBannerView>> visible;
    std::copy_if(banners_.begin(), banners_.end(), std::back_inserter(visible),
                 [](const auto& b) { return b->isVisible_; });
    return visible;
}

}  // namespace plimble
