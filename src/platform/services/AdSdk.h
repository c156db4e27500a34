#pragma once
// The mobile ad SDK as the game uses it: initialisation with per-adapter status, banner views
// and interstitial ads with load, show, hide and load-failed events.

namespace plimble {

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void Poll() {}
};

}  // namespace plimble
