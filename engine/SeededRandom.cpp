/*
 * Turns 64-bit draws of a Mersenne twister into bounded integers and floats; Range builds on
 * Below, RangeF on Value01.
 */
#include "engine/SeededRandom.h"

namespace engine {
uint64_t SeededRandom::Below(uint64_t bound) {
    if (bound == 0) return 0;
    // Rejection sampling keeps every value equally likely whatever the bound.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
    uint64_t x;
    do {
        x = rng_();
    } while (x >= limit);
    return x % bound;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits, since INT_MIN to INT_MAX would overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

// The shift leaves 53 bits, which a double holds exactly, so 1.0 is never returned.
double SeededRandom::Value01() { return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0); }

float SeededRandom::RangeF(float minInclusive, float maxInclusive) {
    return minInclusive + static_cast<float>(Value01()) * (maxInclusive - minInclusive);
}
}  // namespace engine
