#pragma once
// A prop that answers a tap by vanishing in a burst. The burst (a template with a sprite and
// a sound, which removes itself) appears at the prop offset by (`positionX`, `positionY`),
// sized and coloured by the scene, and sounds. The prop turns invisible and takes no taps,
// fades back in from 1.5 to 2.0 seconds after the tap and takes taps again at 2.0 seconds.
// It comes back white, whatever tint it had before.

#include <memory>

#include "interactions/TapResponder.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

struct Template;

class Collider2D;
class SpriteRenderer;

class CloudBurst : public TapResponder {
public:
    static void Describe(ComponentType::Builder<CloudBurst>& type);

    std::shared_ptr<const Template> cloudBurstPrefab;  // the burst effect
    float size = 1;                                    // the burst's local scale in x and y
    Color setColor{1, 1, 1, 1};                        // the burst's sprite colour
    float positionX = 0;                               // burst offset from the prop, world units
    float positionY = 0;

protected:
    // A prop switched off while hidden comes back visible and tappable, its timers ended.
    void OnDisable() override;
    void Answer() override;

private:
    static constexpr float kHiddenSeconds = 1.5f;
    static constexpr float kUntappableAfterFade = 0.5f;
    static constexpr float kFadeStepSeconds = 0.05f;
    static constexpr float kFadeStep = 0.1f;

    void CreateBurst();
    Routine HideCloud();
    Routine FadeInImage(Ref<SpriteRenderer> image);

    bool isHidden = false;  // the collider is off
    bool isFading = false;
};

}  // namespace plimble
