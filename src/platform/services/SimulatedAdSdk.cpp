#include "platform/services/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/time/Routine.h"
#include "platform/time/GameClock.h"
#include "platform/services/Settings.h"

namespace plimble {

SimulatedAdSdkDef SimulatedAdSdkDef::FromSettings(const Settings& settings) {
    SimulatedAdSdkDef def;
    def.loadSeconds = settings.GetFloat("adsSimulatedLoadSeconds");
    def.fillRate = settings.GetFloat("adsSimulatedFillRate");
    def.isChildDirected = settings.GetBool("adsChildDirected");
    if (!std::isfinite(def.loadSeconds) || def.loadSeconds < 0)
        throw SettingsError("settings: adsSimulatedLoadSeconds must be 0 or more seconds, not " +
                            settings.Shown("adsSimulatedLoadSeconds"));
    if (!(def.fillRate >= 0 && def.fillRate <= 1))
        throw SettingsError("settings: adsSimulatedFillRate must be between 0 and 1, not " +
                            settings.Shown("adsSimulatedFillRate"));
    return def;
}

void SimulatedBannerView::LoadAd(const AdRequest&) {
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

void SimulatedInterstitialAd::LoadAd(const AdRequest&) {
    isLoaded_ = false;
    load_ = {true, GameClockNow()};
}

void SimulatedInterstitialAd::Show() {
    if (!isLoaded_) return;
    isLoaded_ = false;
    ++timesShown_;
    LogLine("[ads] interstitial shown");
}

void SimulatedAdSdk::Initialize(InitializationHandler onComplete) {
    initializations_.push_back(std::move(onComplete));
}

void SimulatedAdSdk::InitializeMediationAdapter(const std::string& adapterName) { adapters_.push_back(adapterName); }

std::shared_ptr<BannerView> SimulatedAdSdk::CreateBanner(const std::string& unitId, BannerSize size,
                                                         ScreenEdge edge) {
    return banners_.emplace_back(std::make_shared<SimulatedBannerView>(unitId, size, edge));
}

std::shared_ptr<InterstitialAd> SimulatedAdSdk::CreateInterstitial(const std::string& unitId) {
    return interstitials_.emplace_back(std::make_shared<SimulatedInterstitialAd>(unitId));
}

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
    const InitializationStatus status{{kAdapterName, AdapterState::Ready}};
    for (const auto& handler : std::exchange(initializations_, {})) handler(status);
    for (const auto& report : failures) report();
    failures.clear();  // its copies of the handles would keep every failed ad alive

    // The SDK's own handle is the last one: nobody can show, hide or hear from the ad again.
    std::erase_if(banners_, [](const auto& b) { return b.use_count() == 1 && !b->isVisible_; });
    std::erase_if(interstitials_, [](const auto& i) { return i.use_count() == 1; });
}

std::vector<std::shared_ptr<SimulatedBannerView>> SimulatedAdSdk::VisibleBanners() const {
    std::vector<std::shared_ptr<SimulatedBannerView>> visible;
    std::copy_if(banners_.begin(), banners_.end(), std::back_inserter(visible),
                 [](const auto& b) { return b->isVisible_; });
    return visible;
}

}  // namespace plimble
