/*
 * Puts the delivered ad picture on the overlay's image at start, and passes a close request on to
 * the in-house ad, which destroys the overlay.
 */
#include "ads/AdInHouseCanvas.h"

#include "core/GameManager.h"
#include "platform/render/Sprite.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr float kPixelsPerUnit = 100.0f;
}  // namespace

void AdInHouseCanvas::Describe(ComponentType::Builder<AdInHouseCanvas>& type) {
    type.Field("myImage", &AdInHouseCanvas::myImage, kRequired)
        .Operation("InHouseCanvasClose", &AdInHouseCanvas::InHouseCanvasClose);
}

void AdInHouseCanvas::OnStart() {
    GameManager* game = GameManager::instance.Get();
    InHouseAd* ads = game ? game->inhouseAds.Get() : nullptr;
    // If the manager, the ad, its picture or the image is absent, the image's sprite is left as it
    // was.
    if (!ads || !ads->adImage || !myImage) return;
    const Texture& picture = *ads->adImage;
    const Rect whole{0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    // A 500 by 300 picture becomes a sprite of 5 by 3 units around its centre.
    myImage->sprite = Sprite::FromTexture(ads->adImage, whole, {0.5f, 0.5f}, kPixelsPerUnit);
}

void AdInHouseCanvas::InHouseCanvasClose() {
    GameManager* game = GameManager::instance.Get();
    if (!game) return;
    GameManager::PlayCloseSound();
    if (game->inhouseAds) game->inhouseAds->InHouseCanvasClose();
}

}  // namespace plimble
