#include "platform/services/AdSdk.h"

namespace plimble {

const char* BannerSizeName(BannerSize size) { return size == BannerSize::Smart ? "smart" : "standard"; }

const char* ScreenEdgeName(ScreenEdge edge) { return edge == ScreenEdge::Top ? "top" : "bottom"; }

void Ad::ReportFailedToLoad(const AdError& error) const {
    // A copy: the handler may register another one while it runs.
    if (AdFailedHandler handler = onFailedToLoad_) handler(error);
}

}  // namespace plimble
