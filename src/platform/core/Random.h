#pragma once
// The seeded random source of every draw in the game (one per World, seeded by --seed).
// Integers in [a, b) include a and exclude b; reals in [a, b] include both ends.

#include <cstdint>

namespace plimble {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);

    // An integer in [a, b); a when b <= a.
    int Range(int a, int b);
    // A real in [a, b], both ends included.
    float Range(float a, float b);
    // A real in [0, 1], both ends included.
    float Value() { return UnitFromBits(NextBits()); }

    // The raw 32-bit draw and its mappings, exposed so that the ends of the ranges can be
    // shown exactly.
    uint32_t NextBits();
    static float UnitFromBits(uint32_t bits);
    static int IntFromBits(uint32_t bits, int a, int b);

private:
    uint64_t state_ = 0;
};

}  // namespace plimble
