/*
 * Decides at launch whether an in-house ad can be offered, and runs the overlay that shows it. A
 * read starts once ReadTextFile has been called and OnCreate has run, in either order. It then
 * goes straight to the recorded ad, or has GetText fetch the list, store a new entry and load its
 * picture. The record shared with GameManager carries the ad's number, id, address and done flag
 * between these steps. Showing the overlay blocks taps and closing it frees them; a click or a
 * refusal also sets the done flag, which stops LoadAd.
 */
#include "ads/AdInHouse.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "ads/LoadImage.h"
#include "ads/PictureName.h"
#include "core/GameManager.h"
#include "core/OutwardLinks.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/WebClient.h"
#include "platform/ui/Canvas.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

namespace {
constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";
constexpr const char* kBadFile = "Either Text file is not present or Data is not correct in the file ";

// Empty fields are kept: "7;cat;" gives "7", "cat" and "", and an empty text gives one empty
// field, so the result always has a first element.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    return fields;
}

GameManager* Game() { return GameManager::instance.Get(); }

void SetReady(bool isReady) {
    if (GameManager* game = Game()) game->isInHouseAdReady = isReady;
}
}  // namespace

int32_t ParseAdNumber(std::string_view field) {
    const size_t first = field.find_first_not_of(kWhiteSpace);
    const size_t last = field.find_last_not_of(kWhiteSpace);
    // A blank field has no first character to start from, and substr at npos would throw the wrong
    // error; an empty view is instead rejected below as not a number.
    std::string_view digits = first == std::string_view::npos ? std::string_view() : field.substr(first, last - first + 1);
    bool isNegative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        isNegative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Only one sign has been removed, so "+-5" fails here, as do "1 2" and a lone "-".
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        throw std::invalid_argument("Input string was not in a correct format.");
    // Parsed as a magnitude, so that the most negative number is still within range.
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // "-2147483648" passes with a magnitude of 2147483648, while the same digits without the minus
    // exceed 2147483647 and throw.
    const uint64_t limit = isNegative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (error != std::errc() || end != digits.data() + digits.size() || magnitude > limit)
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    // Negated in 64 bits because a magnitude of 2147483648 does not fit an int32_t until it has
    // its sign.
    return isNegative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

void AdInHouse::Describe(ComponentType::Builder<AdInHouse>& type) {
    type.Field("inHouseAdsPrefab", &AdInHouse::inHouseAdsPrefab, kRequired)
        .Property("adImage",
                  [](const AdInHouse& a) {
                      // The picture is reported by its size, such as "640x480", or as null until a
                      // loader has delivered one.
                      if (!a.adImage) return Json(nullptr);
                      return Json(std::to_string(a.adImage->width) + "x" + std::to_string(a.adImage->height));
                  })
        .Field("inHouseCanvas", &AdInHouse::inHouseCanvas, kDumpOnly)
        .Operation("ShowInHouseAdCanvas", &AdInHouse::ShowInHouseAdCanvas)
        .Operation("InHouseAdClick", &AdInHouse::InHouseAdClick)
        .Operation("InHouseNeverClick", &AdInHouse::InHouseNeverClick)
        .Operation("InHouseCanvasClose", &AdInHouse::InHouseCanvasClose);
}

void AdInHouse::OnCreate() {
    const Settings& settings = *GetWorld().GetServices().settings;
    // The folder is joined to file names with nothing in between, so the setting has to end with
    // its own separator. It must be set before ReadWhenCreated, which may start a request at once.
    if (settings.Has("inHouseAdFolderUrl")) uRL = settings.GetString("inHouseAdFolderUrl");
    isCreated_ = true;
    ReadWhenCreated();
}

void AdInHouse::ReadTextFile() {
    // The controller may be created before this component (they share an object, or this one
    // is below it); the read then runs as this component is created.
    isReadAsked_ = true;
    if (isCreated_) ReadWhenCreated();
}

void AdInHouse::ReadWhenCreated() {
    if (!isReadAsked_) return;
    // Cleared before the work starts, so one request leads to one read whichever of the two
    // callers gets here second.
    isReadAsked_ = false;
    GameManager* game = Game();
    if (!game) return;
    // Without a connection the recorded ad is not tried either, even if its picture is cached.
    if (!GetWorld().GetServices().reachability->InternetReachable()) {
        LogLine("No Connection Internet");
        SetReady(false);
        return;
    }
    // SaveGameData and LoadAd use this pointer without a check, so it has to be set before either
    // path below.
    gameData = game->gameData;
    // Every second launch goes without asking the server: the recorded ad serves.
    if (gameData->inHouseAdNumber > 0 && gameData->timesPlayed % 2 != 0) {
        LoadAd();
        return;
    }
    StartRoutine("GetText", GetText());
}

// Each early exit skips LoadAd as well, so a failed or unusable answer means the recorded ad is
// not loaded on this launch. A network error also clears the ready flag.
Routine AdInHouse::GetText() {
    std::shared_ptr<WebRequest> request = GetWorld().GetServices().web->Get(uRL + fileName);
    co_await *request;
    if (request->NetworkError()) {
        LogLine(request->Error());
        SetReady(false);
        co_return;
    }
    // Any response is read, whatever its status: the list is what the server says. Read as
    // UTF-8 text, as the record stores its texts: raw bytes would come back changed.
    const std::string body = ValidUtf8(request->Text());
    if (body.empty()) co_return;
    const std::vector<std::string> fields = SplitFields(body);
    if (fields.size() < 2) co_return;
    int32_t number = 0;
    try {
        number = ParseAdNumber(fields[0]);
    } catch (const std::exception& e) {
        LogLine(body);
        LogLine(kBadFile + std::string(e.what()));
        co_return;
    }
    const std::string& id = fields[1];
    // The id becomes part of the picture's address and of its cache file name. It is checked
    // before saving, so a refused id never replaces the recorded ad.
    if (const std::string problem = PictureNameProblem(id + imageExt); !problem.empty()) {
        LogLine("In-house ad not used, its id is refused (" + problem + ")");
        co_return;
    }
    // "12;cat" and "12;cat;" both fall back to the store address built from the id.
    const bool hasAddress = fields.size() >= 3 && !fields[2].empty();
    SaveGameData(number, id, hasAddress ? fields[2] : marketId + id);
    LoadAd();
}

void AdInHouse::SaveGameData(int32_t appNo, const std::string& appId, const std::string& url) {
    // The same number keeps its id, address and done flag, whatever the file says now.
    if (appNo == gameData->inHouseAdNumber) return;
    // A new number means a new ad; left set from the previous one, the flag would make LoadAd
    // return at once.
    gameData->isInHouseAdClicked = false;
    gameData->inHouseAdNumber = appNo;
    gameData->inHouseFileId = appId;
    gameData->inHouseAdURL = url;
    if (GameManager* game = Game()) game->SaveGameData();
}

void AdInHouse::LoadAd() {
    if (gameData->isInHouseAdClicked) return;
    // From the record, which may hold an older id than the file just read.
    LoadImage::LoadSpriteToObject(uRL + gameData->inHouseFileId + imageExt, *this);
}

void AdInHouse::ShowInHouseAdCanvas() {
    if (!inHouseAdsPrefab) {
        LogError("AdInHouse has no inHouseAdsPrefab, so it cannot show the ad: set one in the scene file", &Object());
        return;
    }
    SceneObject& overlay = Instantiate(*inHouseAdsPrefab);
    // Kept so that InHouseCanvasClose can destroy this overlay and release the taps blocked below.
    inHouseCanvas = &overlay;
    if (auto* canvas = overlay.GetComponentInChildren<Canvas>(true)) canvas->SetRenderCamera(Camera::Main(GetWorld()));
    GameManager::BlockTaps(true);
}

void AdInHouse::InHouseAdClick() {
    if (GameManager* game = Game()) {
        // Marked done and saved before the address is looked at, so the ad counts as done even
        // when its address is refused or fails to open.
        game->gameData->isInHouseAdClicked = true;
        game->SaveGameData();
        // The address came from the server: only the store and web pages are handed on.
        const std::string& address = game->gameData->inHouseAdURL;
        if (!IsOpenableAddress(address)) {
            LogLine("Not opened, not an http, https or market address: " + address);
        } else if (const OpenResult result = GetWorld().GetServices().urls->Open(address); !result.ok) {
            LogLine(result.error);
        }
    }
    InHouseCanvasClose();
}

// Sets the same flag as a click but opens nothing, so the ad stays away until a different number
// is recorded.
void AdInHouse::InHouseNeverClick() {
    if (GameManager* game = Game()) {
        game->gameData->isInHouseAdClicked = true;
        game->SaveGameData();
    }
    InHouseCanvasClose();
}

// May be called with no overlay open: taps are released and nothing is destroyed.
void AdInHouse::InHouseCanvasClose() {
    GameManager::BlockTaps(false);
    if (inHouseCanvas) GetWorld().Destroy(*inHouseCanvas);
    inHouseCanvas = {};
}

}  // namespace plimble
