#pragma once
// The in-house cross-promotion ad. Once per launch the app controller has it read the list
// file on the maker's server ("android_plimble_interstitial.txt" in the ad folder of the
// settings' inHouseAdFolderUrl): one entry "number;id" or "number;id;click address", read as
// UTF-8 text (ill-formed bytes become U+FFFD), fields split at ";" and taken as they stand. A new number is recorded in the saved record (and
// clears its done flag); the recorded ad's picture then comes through the image cache
// (LoadImage). The home screen shows the overlay; from it the parent closes the ad, or through
// the parental gate opens it (button 11) or dismisses it for good (button 10). Opened or
// dismissed, the ad is done and is neither loaded nor shown until the file names another
// number. On launches with an odd count the recorded ad is used without asking the server.
//
// The list file is outside input: an id that could name a file outside the image cache is
// refused, and only http, https and market click addresses are opened.
//
// It lives on the app controller's object, so that GameManager.inhouseAds stays valid across
// scene changes; the overlay belongs to the scene it is shown in.

#include <memory>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "platform/content/ComponentType.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/core/Routine.h"

namespace plimble {

// Field 1 of the list file as a 32-bit signed integer: optional white space around an
// optional sign and decimal digits. Throws std::invalid_argument (not a number) or
// std::out_of_range (too large for 32 bits) with the message for the log.
[[nodiscard]] int32_t ParseAdNumber(std::string_view field);

class AdInHouse : public Component {
public:
    static constexpr const char* kListFileName = "android_plimble_interstitial.txt";

    static void Describe(ComponentType::Builder<AdInHouse>& type);

    // The current ad's picture, set by the image cache.
    std::shared_ptr<const Texture> adImage;
    // The overlay; carries an AdInHouseCanvas and a canvas.
    std::shared_ptr<const Template> inHouseAdsPrefab;

    // Prepares the ad; once per launch, by the app controller at its creation.
    void ReadTextFile();
    void ShowInHouseAdCanvas();
    // The parental gate's button 11: opens the ad's address, marks it done, closes.
    void InHouseAdClick();
    // The parental gate's button 10: marks the ad done, closes.
    void InHouseNeverClick();
    void InHouseCanvasClose();

    [[nodiscard]] const Ref<SceneObject>& InHouseCanvas() const { return inHouseCanvas; }

protected:
    void OnCreate() override;

private:
    Routine GetText();
    void SaveGameData(int32_t appNo, const std::string& appId, const std::string& url);
    void LoadAd();
    // Runs what ReadTextFile asked for before this component was created.
    void ReadWhenCreated();

    std::string uRL;
    std::string fileName = kListFileName;
    std::string imageExt = ".png";
    std::string marketId = "market://details?id=";
    std::shared_ptr<GameData> gameData;
    Ref<SceneObject> inHouseCanvas;
    bool isCreated_ = false;
    bool isReadAsked_ = false;
};

}  // namespace plimble
