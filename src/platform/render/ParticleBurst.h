#pragma once
// A burst of particles flying out from one point, for sparks and balloon pops. Each particle
// leaves the object's world position (as it was at Play) in its own direction at `speed`,
// keeps its size and fades from `startColor` to transparent over `lifetime`. Positions follow
// from the game time alone, so the burst needs no per-frame work and a paused game pauses it.
// Directions are drawn from the World's random source at Play, so seeded runs repeat exactly.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/content/ComponentType.h"

namespace plimble {

struct Particle {
    Vector3 position;  // world units
    Color color;
    float size;        // world units across
};

class ParticleBurst : public Component {
public:
    static void Describe(ComponentType::Builder<ParticleBurst>& type);

    Color startColor{1, 1, 1, 1};
    int count = 12;
    float lifetime = 0.8f;  // seconds
    float speed = 3;        // world units per second
    float size = 0.2f;      // world units across
    std::shared_ptr<const Sprite> sprite;  // null: a round dot
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool playOnEnable = true;

    // Starts a new burst now (a burst still in flight is replaced).
    void Play();
    void Stop();
    // Until `lifetime` seconds after Play.
    [[nodiscard]] bool IsPlaying() const;
    // The particles as they are at the current game time; empty when not playing.
    [[nodiscard]] std::vector<Particle> LiveParticles() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector2> directions_;  // unit vectors on the xy plane, one per particle
    Vector3 origin_;                   // world position at Play
    double startTime_ = 0;             // game seconds at Play
};

}  // namespace plimble
