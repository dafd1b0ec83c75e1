#pragma once
#include "platform/Random.h"

#include <random>

namespace engine {
// Random source on a 64-bit Mersenne twister; the same seed gives the same game.
class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(uint64_t seed) : rng_(seed) {}
    int Range(int minInclusive, int maxExclusive) override;
    uint64_t Below(uint64_t bound) override;
    float RangeF(float minInclusive, float maxInclusive) override;
    double Value01() override;

private:
    std::mt19937_64 rng_;
};
}  // namespace engine
