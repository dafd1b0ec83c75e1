#pragma once
#include <cstdint>

// The one seedable random source. Game code never uses rand() or <random> engines directly.
class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Uniform 64-bit integer in [0, bound); 0 when bound is 0.
    virtual uint64_t Below(uint64_t bound) = 0;
    // Uniform float in [minInclusive, maxInclusive].
    virtual float RangeF(float minInclusive, float maxInclusive) = 0;
    // Uniform double in [0, 1).
    virtual double Value01() = 0;
};
