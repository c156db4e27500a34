/*
 * Computes a 64-bit number for one frame by feeding the target size, camera, draw list, ads and
 * notice into a running byte hash. Of adds the values in a fixed order, and since each byte alters
 * the state that the next one meets, the order of the draw list counts as well as its contents.
 * Pictures go in by the address of their sprite, so pixels are never read.
 */
#include "sdl/FrameSignature.h"

#include <cstring>
#include <type_traits>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/view/DrawList.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/AdSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace plimble {

namespace {

// FNV-1a over the bytes of each value taken in.
class Hash {
public:
    template <class T>
    void Add(const T& value) {
        // The template hashes raw memory, which for a type such as std::string would be its
        // internal pointer and not its characters. The assert rejects such types; strings and
        // transforms have overloads of their own.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) value_ = (value_ ^ b) * kPrime;
    }
    void Add(const std::string& text) {
        // The length goes in before the characters, so "ab" followed by "c" differs from "a"
        // followed by "bc".
        Add(text.size());
        // Without the cast a negative char would be sign-extended and flip the upper 56 bits of
        // the state too.
        for (char c : text) value_ = (value_ ^ static_cast<unsigned char>(c)) * kPrime;
    }
    // Where a transform puts the origin and the ends of its axes: its whole placement.
    void Add(const Transform& t) {
        for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) Add(t.TransformPoint(p));
    }
    [[nodiscard]] uint64_t Value() const { return value_; }

private:
    static constexpr uint64_t kPrime = 0x100000001b3ULL;
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t FrameSignature::Of(const DrawList& list, int width, int height, const AdSdk* ads,
                            const std::optional<std::string>& notice) {
    Hash hash;
    hash.Add(width);
    hash.Add(height);
    if (const Camera* camera = list.MainCamera()) {
        hash.Add(camera->GetTransform());
        hash.Add(camera->orthographicSize);
        hash.Add(camera->nearClipPlane);
        hash.Add(camera->farClipPlane);
        hash.Add(camera->backgroundColor);
    }
    for (const DrawItem& item : list.Items()) {
        // Colliders are skipped before anything is added, so one that moves leaves the signature
        // as it was.
        if (item.kind == DrawKind::Collider) continue;
        hash.Add(item.kind);
        hash.Add(item.isClipped);
        // The flag just added says whether a clip follows; an item without one ignores whatever
        // its clip field holds.
        if (item.isClipped) hash.Add(item.clip);
        switch (item.kind) {
            case DrawKind::Sprite: {
                // The casts in this switch are unchecked: kind must match the component's real
                // type.
                const auto& sprite = static_cast<const SpriteRenderer&>(*item.component);
                hash.Add(sprite.sprite.get());
                hash.Add(sprite.color);
                hash.Add(sprite.GetTransform());
                break;
            }
            case DrawKind::Particles: {
                const auto& burst = static_cast<const ParticleBurst&>(*item.component);
                hash.Add(burst.sprite.get());
                for (const Particle& p : burst.LiveParticles()) hash.Add(p);
                break;
            }
            case DrawKind::Image: {
                const auto& image = static_cast<const Image&>(*item.component);
                hash.Add(image.sprite.get());
                hash.Add(image.color);
                hash.Add(item.screenRect);
                break;
            }
            case DrawKind::Text: {
                const auto& text = static_cast<const Text&>(*item.component);
                hash.Add(text.text);
                hash.Add(text.fontSize);
                hash.Add(text.color);
                hash.Add(text.alignment);
                hash.Add(item.screenRect);
                hash.Add(item.uiScale);
                break;
            }
            case DrawKind::Collider: break;
        }
    }
    if (ads) {
        for (const BannerOnScreen& banner : ads->BannersOnScreen()) {
            hash.Add(banner.size);
            hash.Add(banner.edge);
        }
        if (const auto ad = ads->FullScreenAd()) {
            hash.Add(ad->unitId);
            hash.Add(ad->isTestAd);
        }
    }
    // Adding the flag first keeps no notice apart from an empty one, which adds true and then a
    // length of 0.
    hash.Add(notice.has_value());
    if (notice) hash.Add(*notice);
    return hash.Value();
}

}  // namespace plimble
