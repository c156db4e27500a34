// Fuzzes the reading of a sprite's size from its SVG file: any text gives a sprite with a
// finite, positive size or an AssetError.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/content/Assets.h"
#include "testing/MemoryAssetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    auto reader = std::make_shared<MemoryAssetReader>();
    reader->files["fuzz/art/picture.svg"].assign(reinterpret_cast<const char*>(data), size);
    Assets assets("fuzz", reader);
    try {
        auto sprite = assets.Get<Sprite>("picture");
        if (!(sprite->widthPixels > 0) || !(sprite->heightPixels > 0) || !std::isfinite(sprite->widthPixels) ||
            !std::isfinite(sprite->heightPixels))
            std::abort();
    } catch (const AssetError&) {
    }
    return 0;
}
