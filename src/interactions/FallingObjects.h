#pragma once
// Drops a stream of randomly chosen pictures from one height to another, each drifting
// sideways on its own MoveObject, for a set time or until told to stop. The spawner never
// removes what it made: the object template must end itself (DestroyParticle).
//
// Stopping only clears `keepFalling`; a running stream notices at its next step, after its
// current wait, and objects already made go on falling. Each LetStart adds one more stream.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace plimble {

struct Template;

class FallingObjects : public Component {
public:
    static void Describe(ComponentType::Builder<FallingObjects>& type);

    std::shared_ptr<const Template> objectPrefab;  // a root with a MoveObject, a RotateObject, a sprite renderer
    float delaySpeed = 0;                          // seconds between two objects
    std::vector<std::shared_ptr<const Sprite>> allSprites;  // none: each keeps its template's picture
    float startPositionY = 0;  // world y where objects appear
    float endPositionY = 0;    // world y where they end their fall
    float maxLeft = 0;         // smallest world x of a start or end point
    float maxRight = 0;        // largest world x of a start or end point
    int layerIndex = 25;       // sorting order of each object
    std::string layerName;     // sorting layer of each object; empty means "UI"
    float selfStopTime = 0;    // if positive: starts by itself and stops after this many seconds

    void LetStart();
    void StopFalling();
    [[nodiscard]] bool IsFalling() const { return keepFalling; }

protected:
    void OnStart() override;

private:
    Routine SelfStartAndStop();
    Routine StartFalling();
    void DropOne();

    bool keepFalling = false;
};

}  // namespace plimble
