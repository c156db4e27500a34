#pragma once
// The in-house ad overlay's own component: before its first frame it puts the ad's picture on
// its image (a sprite of the whole picture, centred pivot, 100 pixels a unit); its close
// control closes the overlay without marking the ad done, so it can appear again.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace plimble {

class AdInHouseCanvas : public Component {
public:
    static void Describe(ComponentType::Builder<AdInHouseCanvas>& type);

    Ref<Image> myImage;

    void InHouseCanvasClose();

protected:
    void OnStart() override;
};

}  // namespace plimble
