// Particle bursts: flight and fading follow the game time; directions follow the seed.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestWorld.h"
#include "platform/render/ParticleBurst.h"

namespace plimble {
namespace {

using testing::TestWorld;

ParticleBurst& MakeBurst(World& world, Vector3 at) {
    SceneObject& o = world.CreateObject("Spark");
    o.GetTransform().SetLocalPosition(at);
    auto& burst = o.AddComponent<ParticleBurst>();  // plays at once: it is enabled on an active object
    return burst;
}

TEST(ParticleBurst, FliesOutAndFadesOverItsLifetime) {
    TestWorld t;
    ParticleBurst& burst = MakeBurst(t.world(), {2, 1, -1});
    burst.startColor = {1, 0.5f, 0, 0.8f};
    ASSERT_TRUE(burst.IsPlaying());
    std::vector<Particle> start = burst.LiveParticles();
    ASSERT_EQ(start.size(), 12u);
    for (const Particle& p : start) {
        EXPECT_EQ(p.position, (Vector3{2, 1, -1}));
        EXPECT_EQ(p.color, (Color{1, 0.5f, 0, 0.8f}));
        EXPECT_EQ(p.size, 0.2f);
    }

    // Moving the object later leaves the burst where it began.
    burst.GetTransform().SetLocalPosition({50, 50, 50});
    t.RunUntil(0.4);  // half of the 0.8 s lifetime: 1.2 units out at 3 units/s
    std::vector<Particle> half = burst.LiveParticles();
    ASSERT_EQ(half.size(), 12u);
    bool isSpread = false;
    for (const Particle& p : half) {
        Vector3 d = p.position - Vector3{2, 1, -1};
        EXPECT_NEAR(d.Length(), 1.2f, 1e-4f);
        EXPECT_EQ(d.z, 0);
        EXPECT_NEAR(p.color.a, 0.4f, 1e-5f);
        EXPECT_EQ(p.color.r, 1);
        isSpread = isSpread || Distance(p.position, half.front().position) > 0.1f;
    }
    EXPECT_TRUE(isSpread);

    t.RunUntil(0.8);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_TRUE(burst.LiveParticles().empty());
    burst.Play();  // again, from the start
    EXPECT_EQ(burst.LiveParticles().size(), 12u);
    EXPECT_EQ(burst.LiveParticles().front().position, (Vector3{50, 50, 50}));
}

TEST(ParticleBurst, SameSeedSameDirections) {
    auto positionsAt = [](unsigned seed) {
        TestWorld t(PLIMBLE_TEST_FIXTURES "/assets", seed);
        ParticleBurst& burst = MakeBurst(t.world(), {});
        t.RunUntil(0.2);
        std::vector<Vector3> out;
        for (const Particle& p : burst.LiveParticles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positionsAt(7), positionsAt(7));
    EXPECT_NE(positionsAt(7), positionsAt(8));
}

TEST(ParticleBurst, PlaysOnlyWhenAskedAndStopsWhenDeactivated) {
    TestWorld t;
    SceneObject& o = t->CreateObject("Spark");
    o.SetActive(false);
    auto& burst = o.AddComponent<ParticleBurst>();
    burst.playOnEnable = false;
    burst.count = 3;
    o.SetActive(true);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    EXPECT_EQ(burst.LiveParticles().size(), 3u);
    o.SetActive(false);
    EXPECT_FALSE(burst.IsPlaying());
    o.SetActive(true);
    EXPECT_FALSE(burst.IsPlaying());

    // Nothing to show for a burst with no particles or no lifetime.
    burst.count = -4;
    burst.Play();
    EXPECT_FALSE(burst.IsPlaying());
    burst.count = 3;
    burst.lifetime = 0;
    burst.Play();
    EXPECT_TRUE(burst.LiveParticles().empty());
}

}  // namespace
}  // namespace plimble
