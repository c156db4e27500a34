#include "platform/services/AdSdk.h"

#include <algorithm>

namespace plimble {

namespace {
// Shares of the screen's shorter side, so that the parts keep their shape from 4:3 to 20:9.
constexpr float kCloseShare = 0.12f;   // side of the close control
constexpr float kMarginShare = 0.03f;  // from the screen's edges
constexpr float kBadgeHeightShare = 0.08f;
constexpr float kBadgeWidthShare = 0.28f;
constexpr float kHeadlineWidthShare = 0.8f;  // of the screen's width
constexpr float kHeadlineHeightShare = 0.4f;
}  // namespace

Rect BannerRect(const BannerOnScreen& banner, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float dp = h / kScreenHeightDp;  // pixels per dp
    const bool smart = banner.size == BannerSize::Smart;
    const float bannerWidth = smart ? w : kStandardBannerWidthDp * dp;
    const float bannerHeight = BannerHeightDp(banner.size) * dp;
    return {(w - bannerWidth) / 2, banner.edge == ScreenEdge::Top ? h - bannerHeight : 0, bannerWidth, bannerHeight};
}

FullScreenAdLayout LayOutFullScreenAd(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float unit = std::min(w, h);
    const float margin = kMarginShare * unit, close = kCloseShare * unit;
    FullScreenAdLayout layout;
    layout.closeButton = {w - margin - close, h - margin - close, close, close};
    layout.badge = {margin, h - margin - kBadgeHeightShare * unit, kBadgeWidthShare * unit, kBadgeHeightShare * unit};
    layout.headline = {w * (1 - kHeadlineWidthShare) / 2, h * (1 - kHeadlineHeightShare) / 2, w * kHeadlineWidthShare,
                       h * kHeadlineHeightShare};
    return layout;
}

const char* BannerSizeName(BannerSize size) { return size == BannerSize::Smart ? "smart" : "standard"; }

const char* ScreenEdgeName(ScreenEdge edge) { return edge == ScreenEdge::Top ? "top" : "bottom"; }

void Ad::ReportFailedToLoad(const AdError& error) const {
    // A copy: the handler may register another one while it runs.
    if (AdFailedHandler handler = onFailedToLoad_) handler(error);
}

}  // namespace plimble
