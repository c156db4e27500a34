/*
 * Plays a burst of particles without stepping any of them. Play fixes a random direction per
 * particle, the origin and the start time; LiveParticles then works out place and fade from the
 * time passed since. The list of directions doubles as the playing flag: Stop empties it, and
 * IsPlaying is false for an empty one.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

// Far more than any effect draws; guards against a mistyped count in a scene file.
constexpr int kMaxParticles = 1000;

}  // namespace

void ParticleBurst::Describe(ComponentType::Builder<ParticleBurst>& type) {
    type.Field("startColor", &ParticleBurst::startColor)
        .Field("count", &ParticleBurst::count)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("speed", &ParticleBurst::speed)
        .Field("size", &ParticleBurst::size)
        .Field("sprite", &ParticleBurst::sprite)
        .Field("sortingLayerName", &ParticleBurst::sortingLayerName)
        .Field("sortingOrder", &ParticleBurst::sortingOrder)
        .Field("playOnEnable", &ParticleBurst::playOnEnable)
        .Property("isPlaying", [](const ParticleBurst& b) { return b.IsPlaying(); });
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() { Stop(); }

void ParticleBurst::Play() {
    World& world = GetWorld();
    if (count > kMaxParticles)
        LogWarning("ParticleBurst on " + Object().Path() + " asks for " + std::to_string(count) +
                   " particles; it plays " + std::to_string(kMaxParticles));
    // A negative count becomes 0, which leaves the list empty, so the burst counts as not playing.
    int n = std::clamp(count, 0, kMaxParticles);
    directions_.clear();
    directions_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // One draw per particle from the World's source; drawing more or fewer shifts what later
        // users of it get in a seeded run.
        float angle = world.GetRandom().Range(0.0f, 2 * kPi);
        directions_.push_back({std::cos(angle), std::sin(angle)});
    }
    origin_ = GetTransform().Position();
    startTime_ = world.Time();
}

void ParticleBurst::Stop() { directions_.clear(); }

bool ParticleBurst::IsPlaying() const {
    if (directions_.empty()) return false;
    // In single precision, like `lifetime` itself: a 0.8 s burst has ended at 0.8 s.
    return static_cast<float>(GetWorld().Time() - startTime_) < lifetime;
}

std::vector<Particle> ParticleBurst::LiveParticles() const {
    std::vector<Particle> out;
    if (!IsPlaying()) return out;
    float age = static_cast<float>(GetWorld().Time() - startTime_);
    float distance = speed * age;
    Color color = startColor;
    // IsPlaying has made sure that age is below lifetime, so the factor stays above 0: at 0.2 s of
    // 0.8 s it is 0.75.
    color.a = startColor.a * (1 - age / lifetime);
    out.reserve(directions_.size());
    for (Vector2 d : directions_) out.push_back({origin_ + Vector3{d * distance}, color, size});
    return out;
}

}  // namespace plimble
