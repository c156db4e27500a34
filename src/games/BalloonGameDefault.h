#pragma once
// The balloon reward: a stream of random balloons rising from below the screen, one every
// `repeatRate` seconds, for `selfStopTimer` seconds (for good if 0 or less). Each balloon
// gets a random body colour, face, sway and speed, and is removed 12 seconds after it was made.
//
// The template is a root whose child 0 is the body (sprite renderer, animation controller with
// an int "index" 0..3, MoveObject, BalloonTouch, collider) and the body's child 0 the face.
// Sorting orders go in pairs, body then face, (1, 2) up to (11, 12) and round again; the
// sequence is shared by every spawner and restarted by each.

#include <memory>
#include <vector>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace plimble {

struct Template;

class SceneObject;

class BalloonGameDefault : public Component {
public:
    static void Describe(ComponentType::Builder<BalloonGameDefault>& type);

    static constexpr int kMaxBalloonSprites = 11;  // one per burst colour

    std::shared_ptr<const Template> balloonPrefab;
    std::vector<std::shared_ptr<const Sprite>> balloonSprites;  // the index is the colour
    std::vector<std::shared_ptr<const Template>> blastPrefabs;
    std::vector<std::shared_ptr<const Sprite>> balloonFaces;
    float repeatRate = 0.5f;
    float selfStopTimer = 0;

    void GenerateRandomBalloon();
    void CreateFaceBalloon();

    [[nodiscard]] static int LayerOrder() { return layerOrder; }

protected:
    void OnStart() override;

private:
    Routine SelfStop();

    Vector3 balloonSize{1, 1, 1};
    float destroyTime = 12;
    static int layerOrder;
    Ref<SceneObject> balloon;  // the body being set up
};

}  // namespace plimble
