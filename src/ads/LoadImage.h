#pragma once
// The remote image cache: fetches a picture by its address once and keeps the bytes as they
// came in the data folder, named after the address's last segment, so that every later launch
// reads it from the device. It hands the decoded picture to the in-house ad and raises
// GameManager.isInHouseAdReady.
//
// One loader at a time, on an object of its own ("LoadImageManager") made on demand and put
// under the in-house ad's object; it removes itself once a picture has been delivered.
//
// Files only ever appear whole: a download is written to a temporary name and renamed once it
// has arrived and decoded, and a cached file that no longer decodes is deleted (logged), so
// that the next launch fetches it again; one the web client would refuse (a link out of the
// data folder, a file past the picture cap) is deleted too (logged) and fetched anew. A name
// too long to leave room for the temporary suffix is cached under a shortened one
// (CacheFileName). A picture that comes with an error status is neither cached nor shown
// (logged): it is the server's error page, not the ad. A name that could
// reach outside the cache is refused.

#include <string>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace plimble {

class AdInHouse;

class LoadImage : public Component {
public:
    static constexpr const char* kObjectName = "LoadImageManager";

    static void Describe(ComponentType::Builder<LoadImage>& type);

    // Makes sure a loader exists and has it fetch `newURL` for `adinHouse`. An empty address
    // does nothing.
    static void LoadSpriteToObject(const std::string& newURL, AdInHouse& adinHouse);
    // The loader in use; empty once its object has gone.
    [[nodiscard]] static const Ref<LoadImage>& Current() { return loadImageObject; }

protected:
    // A loader placed in a scene is used instead of a made one.
    void OnStart() override;

private:
    void LoadSpriteImage(const std::string& newURL, AdInHouse& adinHouse);
    Routine GetTexture(std::string newURL);

    static Ref<LoadImage> loadImageObject;
    Ref<AdInHouse> adinHouseObj;
};

}  // namespace plimble
