#pragma once
// An ad SDK for tests: records every call in order, as words a test can compare:
//   "initialize", "adapter <name>",
//   "banner 1 create <unit> standard top", "banner 1 load", "banner 1 show", "banner 1 hide",
//   "interstitial 1 create <unit>", "interstitial 1 load", "interstitial 1 show"
// (ads are numbered from 1 per kind, in the order they were made). Loads stay pending until
// the test completes or fails them; initialisation reports the status the test set, at the
// next poll.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdSdk.h"

namespace plimble {

using AdCallLog = std::vector<std::string>;

// Load bookkeeping shared by the fake banner and interstitial.
class FakeLoad {
public:
    FakeLoad(std::shared_ptr<AdCallLog> calls, std::string name) : calls_(std::move(calls)), name_(std::move(name)) {}
    void Record(const std::string& call) const { calls_->push_back(name_ + " " + call); }
    void Begin();
    // Throws std::logic_error when no load is pending: the test's script is wrong.
    void Settle(bool isFilled);
    [[nodiscard]] bool IsPending() const { return isPending_; }
    [[nodiscard]] bool IsLoaded() const { return isLoaded_; }
    void UseUp() { isLoaded_ = false; }

private:
    std::shared_ptr<AdCallLog> calls_;
    std::string name_;
    bool isPending_ = false;
    bool isLoaded_ = false;
};

class FakeBannerView final : public BannerView {
public:
    FakeBannerView(std::shared_ptr<AdCallLog> calls, int number, std::string unitId, BannerSize size, ScreenEdge edge);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;

    void CompleteLoad() { load_.Settle(true); }
    void FailLoad(const std::string& message);

    [[nodiscard]] const std::string& UnitId() const { return unitId_; }
    [[nodiscard]] BannerSize Size() const { return size_; }
    [[nodiscard]] ScreenEdge Edge() const { return edge_; }
    [[nodiscard]] bool IsVisible() const { return isVisible_; }
    [[nodiscard]] bool IsLoaded() const { return load_.IsLoaded(); }
    [[nodiscard]] bool IsLoadPending() const { return load_.IsPending(); }
    // What the last LoadAd asked for.
    [[nodiscard]] const AdRequest& LastRequest() const { return lastRequest_; }

private:
    FakeLoad load_;
    AdRequest lastRequest_;
    std::string unitId_;
    BannerSize size_;
    ScreenEdge edge_;
    bool isVisible_ = false;
};

class FakeInterstitialAd final : public InterstitialAd {
public:
    FakeInterstitialAd(std::shared_ptr<AdCallLog> calls, int number, std::string unitId);

    void LoadAd(const AdRequest& request) override;
    [[nodiscard]] bool IsLoaded() const override { return load_.IsLoaded(); }
    // Recorded whether or not it has loaded, so that a test sees a show it did not expect.
    void Show() override;

    void CompleteLoad() { load_.Settle(true); }
    void FailLoad(const std::string& message);

    [[nodiscard]] const std::string& UnitId() const { return unitId_; }
    [[nodiscard]] bool IsLoadPending() const { return load_.IsPending(); }
    [[nodiscard]] const AdRequest& LastRequest() const { return lastRequest_; }

private:
    FakeLoad load_;
    AdRequest lastRequest_;
    std::string unitId_;
};

class FakeAdSdk final : public AdSdk {
public:
    void Initialize(InitializationHandler onComplete) override;
    void InitializeMediationAdapter(const std::string& adapterName) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size, ScreenEdge edge) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    void Poll() override;

    // What the next initialisations report; empty unless set.
    void SetInitializationStatus(InitializationStatus status) { status_ = std::move(status); }

    [[nodiscard]] const AdCallLog& Calls() const { return *calls_; }
    // Every ad made, in order; the fake never drops one.
    [[nodiscard]] const std::vector<std::shared_ptr<FakeBannerView>>& Banners() const { return banners_; }
    [[nodiscard]] const std::vector<std::shared_ptr<FakeInterstitialAd>>& Interstitials() const {
        return interstitials_;
    }

private:
    std::shared_ptr<AdCallLog> calls_ = std::make_shared<AdCallLog>();
    InitializationStatus status_;
    std::vector<InitializationHandler> initializations_;
    std::vector<std::shared_ptr<FakeBannerView>> banners_;
    std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials_;
};

}  // namespace plimble
