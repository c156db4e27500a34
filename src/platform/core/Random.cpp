#include "platform/core/Random.h"

namespace plimble {

void Random::Seed(uint64_t seed) {
    // splitmix64 spreads small seeds over the whole state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = z ^ (z >> 31);
    if (state_ == 0) state_ = 1;
}

uint32_t Random::NextBits() {
    // xorshift64*: fast, and the same sequence on every platform.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits over 2^24 - 1 steps: both 0 and 1 are reachable and exactly representable.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

int Random::IntFromBits(uint32_t bits, int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((bits * span) >> 32));
}

int Random::Range(int a, int b) { return IntFromBits(NextBits(), a, b); }

float Random::Range(float a, float b) {
    float u = Value();
    // Written so that u = 0 gives a and u = 1 gives b exactly.
    return a * (1.0f - u) + b * u;
}

}  // namespace plimble
