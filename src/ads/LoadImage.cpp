#include "ads/LoadImage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

#include "ads/AdInHouse.h"
#include "ads/PictureName.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableFile.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"
#include "platform/services/WebClient.h"
#include "platform/services/WebRules.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {
void SetInHouseAdReady(bool isReady) {
    if (GameManager::instance) GameManager::instance->isInHouseAdReady = isReady;
}

// Why the web client would refuse to read the cached file at `path`, or "" when it would not.
std::string RefusedCachedFile(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (fs::is_symlink(link) && !WebRules::IsInside(folder, path)) return "it leads out of the data folder";
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > WebRules::kPictureLimit)
        return "it is larger than " + WebRules::SizeText(WebRules::kPictureLimit);
    return {};
}
}  // namespace

Ref<LoadImage> LoadImage::loadImageObject;

void LoadImage::Describe(ComponentType::Builder<LoadImage>& type) {
    type.Field("adinHouseObj", &LoadImage::adinHouseObj, kDumpOnly);
}

void LoadImage::OnStart() { loadImageObject = this; }

void LoadImage::LoadSpriteToObject(const std::string& newURL, AdInHouse& adinHouse) {
    if (!loadImageObject) {
        SceneObject& holder = adinHouse.GetWorld().CreateObject(kObjectName);
        loadImageObject = &holder.AddComponent<LoadImage>();
    }
    loadImageObject->LoadSpriteImage(newURL, adinHouse);
}

void LoadImage::LoadSpriteImage(const std::string& newURL, AdInHouse& adinHouse) {
    if (newURL.empty()) return;
    // Under the ad's object, the loader lives as long as it (the app controller's, for good).
    Object().SetParent(&adinHouse.Object());
    adinHouseObj = &adinHouse;
    StartRoutine("GetTexture", GetTexture(newURL));
}

Routine LoadImage::GetTexture(std::string newURL) {
    Services& services = GetWorld().GetServices();
    const std::string name(LastSegment(newURL));
    if (const std::string problem = PictureNameProblem(name); !problem.empty()) {
        LogLine("Picture not cached, its name is refused (" + problem + "): " + newURL);
        SetInHouseAdReady(false);
        co_return;
    }
    const std::string localPath = services.dataFolder->Path() + "/" + CacheFileName(name);
    std::string address = newURL;
    bool isFoundLocally = false;
    std::error_code ec;
    if (const std::string refused = RefusedCachedFile(services.dataFolder->Path(), localPath); !refused.empty()) {
        // The web client would refuse it at every launch and the ad would never show again.
        fs::remove(localPath, ec);
        LogLine("Cached picture removed, " + refused + ": " + localPath);
    }
    if (fs::is_regular_file(localPath, ec)) {
        address = "file://" + localPath;
        LogLine("Image found on local path :: " + address);
        isFoundLocally = true;
    }

    std::shared_ptr<WebRequest> request = services.web->Get(address, WebRequestKind::Picture);
    co_await *request;
    if (request->NetworkError()) {
        LogLine(request->Error());
        SetInHouseAdReady(false);
        co_return;
    }
    if (request->HttpError() && request->Picture()) {
        // An error page that happens to be a picture ("not found" drawn as one): cached, it
        // would stand for the ad on every later launch.
        LogLine("Picture not used, the server answered " + std::to_string(request->Status()) + ": " + newURL);
    } else if (std::shared_ptr<const Texture> picture = request->Picture()) {
        if (!isFoundLocally && !services.writer->Refusal().empty()) {
            LogLine("Picture not cached: " + services.writer->Refusal());
        } else if (!isFoundLocally) {
            const std::string& bytes = request->Bytes();
            try {
                DurableFile::RemoveLeftovers(localPath);
                DurableFile::Replace(localPath, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            } catch (const DurableFileError& e) {
                // The picture is still shown this launch; the next one downloads it again.
                LogLine(std::string("Picture not cached: ") + e.what());
            }
        }
        if (adinHouseObj) adinHouseObj->adImage = std::move(picture);
    } else {
        LogLine(request->Error());
        if (isFoundLocally) {
            // Left there it would fail on every launch; gone, the next launch fetches it again.
            fs::remove(localPath, ec);
            LogLine("Cached picture removed, it no longer decodes: " + localPath);
        }
    }
    SetInHouseAdReady(true);
    GetWorld().Destroy(Object());
}

}  // namespace plimble
