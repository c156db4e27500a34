/*
 * Stands in for the ad SDK by writing each call to one log, which the SDK shares with the ads it
 * makes, so calls on different ads keep their true order. `LoadAd` only leaves a load pending; the
 * test then settles it through `CompleteLoad` or `FailLoad`. Initialisation handlers wait in the
 * same way, until `Poll`.
 */
#include "testing/FakeAdSdk.h"

#include <stdexcept>
#include <utility>

namespace plimble {

// A new load drops the ad loaded before it, so `IsLoaded` is false until this one is filled.
void FakeLoad::Begin() {
    Record("load");
    isPending_ = true;
    isLoaded_ = false;
}

void FakeLoad::Settle(bool isFilled) {
    if (!isPending_) throw std::logic_error(name_ + " has no pending load; call LoadAd first");
    isPending_ = false;
    isLoaded_ = isFilled;
}

FakeBannerView::FakeBannerView(std::shared_ptr<AdCallLog> calls, int number, std::string unitId, BannerSize size,
                               ScreenEdge edge)
    : load_(std::move(calls), "banner " + std::to_string(number)), unitId_(std::move(unitId)), size_(size), edge_(edge) {
    load_.Record("create " + unitId_ + " " + BannerSizeName(size_) + " " + ScreenEdgeName(edge_));
}

void FakeBannerView::LoadAd(const AdRequest& request) {
    lastRequest_ = request;
    load_.Begin();
}

void FakeBannerView::Show() {
    load_.Record("show");
    isVisible_ = true;
}

void FakeBannerView::Hide() {
    load_.Record("hide");
    isVisible_ = false;
}

void FakeBannerView::FailLoad(const std::string& message) {
    // Settled before the report, so a handler that asks for another load does not have its new
    // pending state cleared afterwards.
    load_.Settle(false);
    ReportFailedToLoad({message});
}

FakeInterstitialAd::FakeInterstitialAd(std::shared_ptr<AdCallLog> calls, int number, std::string unitId)
    : load_(std::move(calls), "interstitial " + std::to_string(number)), unitId_(std::move(unitId)) {
    load_.Record("create " + unitId_);
}

void FakeInterstitialAd::LoadAd(const AdRequest& request) {
    lastRequest_ = request;
    load_.Begin();
}

void FakeInterstitialAd::Show() {
    load_.Record("show");
    // An interstitial is good for one show; it needs another filled load before `IsLoaded` is true
    // again.
    load_.UseUp();
}

void FakeInterstitialAd::FailLoad(const std::string& message) {
    load_.Settle(false);
    ReportFailedToLoad({message});
}

void FakeAdSdk::Initialize(InitializationHandler onComplete) {
    calls_->push_back("initialize");
    initializations_.push_back(std::move(onComplete));
}

void FakeAdSdk::InitializeMediationAdapter(const std::string& adapterName) {
    calls_->push_back("adapter " + adapterName);
}

std::shared_ptr<BannerView> FakeAdSdk::CreateBanner(const std::string& unitId, BannerSize size, ScreenEdge edge) {
    // Ads are never removed from the list, so its size plus one gives an unused number: the first
    // banner is 1.
    int number = static_cast<int>(banners_.size()) + 1;
    return banners_.emplace_back(std::make_shared<FakeBannerView>(calls_, number, unitId, size, edge));
}

std::shared_ptr<InterstitialAd> FakeAdSdk::CreateInterstitial(const std::string& unitId) {
    int number = static_cast<int>(interstitials_.size()) + 1;
    return interstitials_.emplace_back(std::make_shared<FakeInterstitialAd>(calls_, number, unitId));
}

void FakeAdSdk::Poll() {
    // The queue is emptied before the handlers run. Each is called once, and one that calls
    // `Initialize` again is queued for the next poll instead of changing the list being walked.
    for (const auto& handler : std::exchange(initializations_, {})) handler(status_);
}

}  // namespace plimble
