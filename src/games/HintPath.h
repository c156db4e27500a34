#pragma once
// Bends the hint hand's authored stroke onto a real one: from the first sticker to its shadow.
// The hand's clip moves it along a stroke from `strokeFrom` to `strokeTo` (the hand's centre,
// in the hint's own units); after the animator each frame, the hand's place is carried onto
// the stroke from `from` to `to`, keeping its bulge to the side, and the dotted trail is laid
// along it. It must follow the hint's Animator on the object, so that it runs after it.

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;

class HintPath : public Component {
public:
    static void Describe(ComponentType::Builder<HintPath>& type);

    Ref<SceneObject> hand;
    Ref<SceneObject> trail;
    Vector3 strokeFrom{-5.7f, 1.54f, 0};
    Vector3 strokeTo{0.5f, -0.26f, 0};
    float fingertip = 0.56f;  // above the hand's centre

    // The fingertip's stroke, in world units.
    void Point(Vector3 from, Vector3 to);

    HintPath() { UseLateStep(); }

protected:
    void LateStep() override;

private:
    bool pointed = false;
    Vector3 from, to;  // the hand centre's stroke in the hint's units
    Vector3 trailAt;   // the trail's authored place
    bool trailKept = false;
};

}  // namespace plimble
