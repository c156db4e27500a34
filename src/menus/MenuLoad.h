#pragma once
// Sets up a menu scene: the rhymes menu shows a loaded interstitial as it opens, and the ad
// tile shows a random one of the maker's other apps. A completed hold on the tile opens that
// app's store page (the settings menuAdLink1 to menuAdLink13, for pictures 0 to 12; any
// other picture opens the publisher's search; an address the game does not open, see
// IsOpenableAddress, is logged instead) and the tile shows another app.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace plimble {

class MenuLoad : public Component {
public:
    static void Describe(ComponentType::Builder<MenuLoad>& type);

    static constexpr int kStoreLinkCount = 13;

    std::vector<std::shared_ptr<const Sprite>> adImages;  // one picture per promoted app
    Ref<SpriteRenderer> adImageMenu;                      // the ad tile's picture
    int adNumber = 0;  // the picture shown; it also picks the store link

    void LoadRandomAd();
    void AppAdClick();

protected:
    void OnStart() override;
};

}  // namespace plimble
