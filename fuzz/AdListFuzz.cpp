// Fuzzes the in-house ad's list file as the maker's server could send it. Each input is the
// body of one answer: a launch of the app controller reads it, records the ad it names,
// fetches that ad's picture into the image cache, and the parent opens the ad. Whatever the
// body:
//   - the number parse takes exactly an optional sign and decimal digits within 32 bits,
//     between white space, and refuses anything else with one of its two exceptions;
//   - an ad is recorded only under the number of the first field and the id of the second,
//     of the body read as UTF-8 text, and only with an id that names a file of the image
//     cache;
//   - the record on disk reads back as the one in memory;
//   - the data folder then holds the record and at most that one picture, and nothing
//     appears beside the data folder;
//   - only web and store addresses are handed to the system.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "game/Game.h"
#include "ads/AdInHouse.h"
#include "ads/PictureName.h"
#include "core/DataHelper.h"
#include "core/GameManager.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/WebClient.h"
#include "testing/FakeUrlOpener.h"

namespace {

using namespace plimble;
using fuzz::Require;

// The maker's server: the list file answers with the input, any picture with a small one,
// anything else is unreachable. Every request completes at the next poll.
class ListServer final : public WebClient {
public:
    ListServer(std::string listUrl, std::string body) : listUrl_(std::move(listUrl)), body_(std::move(body)) {}

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind) override {
        requested.push_back(url);
        auto request = std::make_shared<WebRequest>(url, kind);
        pending_.push_back(request);
        return request;
    }
    void Poll() override {
        for (const auto& request : pending_) {
            if (request->Url() == listUrl_ && request->Kind() == WebRequestKind::Text) {
                request->CompleteWithResponse(200, body_);
            } else if (request->Kind() == WebRequestKind::Picture && !request->Url().starts_with("file://")) {
                request->CompleteWithResponse(200, "picture bytes", Picture());
            } else {
                request->CompleteWithNetworkError("no route to " + request->Url());
            }
        }
        pending_.clear();
    }

    std::vector<std::string> requested;

private:
    static std::shared_ptr<const Texture> Picture() {
        static const auto picture = [] {
            auto texture = std::make_shared<Texture>();
            texture->width = 2;
            texture->height = 2;
            texture->rgba.assign(16, 200);
            return texture;
        }();
        return picture;
    }

    std::string listUrl_;
    std::string body_;
    std::vector<std::shared_ptr<WebRequest>> pending_;
};

enum class NumberVerdict { Number, NotANumber, TooLarge };

// The number parse written apart: trims the same white space, then a sign and digits.
NumberVerdict Expected(std::string_view field, int64_t& value) {
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    while (!field.empty() && kSpace.find(field.front()) != std::string_view::npos) field.remove_prefix(1);
    while (!field.empty() && kSpace.find(field.back()) != std::string_view::npos) field.remove_suffix(1);
    bool isNegative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        isNegative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty()) return NumberVerdict::NotANumber;
    for (const char c : field)
        if (c < '0' || c > '9') return NumberVerdict::NotANumber;
    while (field.size() > 1 && field.front() == '0') field.remove_prefix(1);
    if (field.size() > 10) return NumberVerdict::TooLarge;
    value = 0;
    for (const char c : field) value = value * 10 + (c - '0');
    if (isNegative) value = -value;
    return value < INT32_MIN || value > INT32_MAX ? NumberVerdict::TooLarge : NumberVerdict::Number;
}

void CheckNumberParse(std::string_view field) {
    int64_t want = 0;
    const NumberVerdict verdict = Expected(field, want);
    try {
        const int32_t got = ParseAdNumber(field);
        Require(verdict == NumberVerdict::Number && got == want);
    } catch (const std::out_of_range&) {
        Require(verdict == NumberVerdict::TooLarge);
    } catch (const std::invalid_argument&) {
        Require(verdict == NumberVerdict::NotANumber);
    }
}

// The ";"-separated field `index` of `body`, or nothing when it has fewer fields.
std::optional<std::string_view> Field(std::string_view body, size_t index) {
    for (; index > 0; --index) {
        const size_t semicolon = body.find(';');
        if (semicolon == std::string_view::npos) return std::nullopt;
        body.remove_prefix(semicolon + 1);
    }
    return body.substr(0, body.find(';'));
}

const fuzz::Scratch& TheScratch() {
    static const fuzz::Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    CheckNumberParse(body.substr(0, body.find(';')));

    const fuzz::Scratch& scratch = TheScratch();
    const std::string dataDir = scratch.Fresh().string();
    game::RegisterAllComponents();
    World world(1);
    world.GetLog().SetSink(nullptr);
    Services& services = world.GetServices();
    services.assets = fuzz::GameAssets();
    services.dataFolder = std::make_unique<DataFolder>(dataDir);
    *services.settings = fuzz::GameSettings();
    services.reachability = std::make_unique<FixedReachability>(true);
    const std::string folderUrl = services.settings->GetString("inHouseAdFolderUrl");
    auto server = std::make_unique<ListServer>(folderUrl + AdInHouse::kListFileName, body);
    ListServer& web = *server;
    services.web = std::move(server);
    auto opener = std::make_unique<FakeUrlOpener>();
    FakeUrlOpener& urls = *opener;
    services.urls = std::move(opener);
    GameManager::gameLoadTimes = 0;
    GameManager::level = SceneIndex::MainScene;

    // As the home scene has them: the in-house ad beside the controller, fields set before
    // anything is created.
    SceneObject& object = world.CreateObject("GameManager");
    object.SetActive(false);
    auto& inHouse = object.AddComponent<AdInHouse>();
    inHouse.inHouseAdsPrefab = services.assets->Get<Template>("AdInHousePrefab");
    auto& game = object.AddComponent<GameManager>();
    game.inhouseAds = &inHouse;
    game.sceneLoaderPrefab = services.assets->Get<Template>("SceneLoaderPrefab");
    object.SetActive(true);
    for (int frame = 0; frame < 6; ++frame) world.RunFrame(frame / 60.0, 1.0f / 60);

    // The body as text, ill-formed bytes replaced, as the record keeps its texts.
    const std::string text = ValidUtf8(body);
    const GameData& record = *game.gameData;
    const bool isRecorded = record.inHouseAdNumber != 0;
    if (isRecorded) {
        const auto number = Field(text, 0);
        const auto id = Field(text, 1);
        Require(number && id && ParseAdNumber(*number) == record.inHouseAdNumber && record.inHouseFileId == *id);
        Require(PictureNameProblem(record.inHouseFileId + ".png").empty());
        const auto address = Field(text, 2);
        Require(record.inHouseAdURL ==
                (address && !address->empty() ? std::string(*address) : "market://details?id=" + record.inHouseFileId));
        Require(DataHelper::Load() == record);
    }
    // Without a new ad the recorded one is fetched, be it the fresh record's empty id.
    const std::string picture = record.inHouseFileId + ".png";
    for (const std::string& url : web.requested) Require(url == folderUrl + AdInHouse::kListFileName || url == folderUrl + picture);
    // The picture is kept under the cache's name for it, which a long id shortens.
    for (const std::string& name : fuzz::Scratch::Names(dataDir))
        Require((isRecorded && name == "savedGame.dat") || (name == CacheFileName(picture) && inHouse.adImage));
    Require(fuzz::Scratch::Names(scratch.Root()) == std::vector<std::string>{"data"});

    if (isRecorded) {
        inHouse.ShowInHouseAdCanvas();
        inHouse.InHouseAdClick();
        world.RunFrame(0.2, 1.0f / 60);
        Require(urls.opened.size() <= 1);
        for (const std::string& address : urls.opened) Require(fuzz::IsWebOrStoreAddress(address) && address == record.inHouseAdURL);
    }
    return 0;
}
