#pragma once
// The in-house cross-promotion ad. Once per launch the app controller has it read the list
// file on the maker's server ("android_plimble_interstitial.txt" in the ad folder of the
// settings' inHouseAdFolderUrl): one entry "number;id" or "number;id;click address", read as
// UTF-8 text (ill-formed bytes become U+FFFD), fields split at ";" and taken as they stand. A new number is recorded in the saved record (and
// clears its done flag); the recorded ad's picture then comes through the image cache
// (LoadImage). The home screen shows the overlay; from it the parent closes the ad, or through
// the parental gate opens it (InHouseAdOpen) or dismisses it for good (InHouseAdNever). Opened or
// dismissed, the ad is done and is neither loaded nor shown until the file names another
// number. On launches with an odd count the recorded ad is used without asking the server.
//
// The list file is outside input: an id that could name a file outside the image cache is
// refused, and only http, https and market click addresses are opened.
//
// It lives on the app controller's object, so that GameManager.inhouseAds stays valid across
// scene changes; the overlay belongs to the scene it is shown in. The rest of the game knows
// it as an InHouseAd (core/Ads.h).

#include <memory>
#include <string>
#include <string_view>

#include "core/Ads.h"
#include "core/GameData.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Texture.h"

namespace plimble {

struct Template;

// Field 1 of the list file as a 32-bit signed integer: optional white space around an
// optional sign and decimal digits. Throws std::invalid_argument (not a number) or
// std::out_of_range (too large for 32 bits) with the message for the log.
[[nodiscard]] int32_t ParseAdNumber(std::string_view field);

class AdInHouse : public InHouseAd {
public:
    static constexpr const char* kListFileName = "android_plimble_interstitial.txt";

    static void Describe(ComponentType::Builder<AdInHouse>& type);

    // The overlay; carries an AdInHouseCanvas and a canvas.
    std::shared_ptr<const Template> inHouseAdsPrefab;

    void ReadTextFile() override;
    void ShowInHouseAdCanvas() override;
    void InHouseAdClick() override;
    void InHouseNeverClick() override;
    void InHouseCanvasClose() override;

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
