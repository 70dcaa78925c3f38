#include "engine/core/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr uint64_t pcgMultiplier = 6364136223846793005ULL;
constexpr uint32_t valueSteps = (1u << 24) - 1;  // a float holds 24 bits exactly

static_assert(std::numeric_limits<int>::digits == 31, "Range(int, int) assumes a 32-bit int");

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    // The reference seeding procedure, so our outputs match published PCG32 test vectors.
    _state = 0;
    _increment = (defaultStream << 1u) | 1u;
    NextUint();
    _state += seed;
    NextUint();
}

uint32_t Random::NextUint() {
    const uint64_t old = _state;
    _state = old * pcgMultiplier + _increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

float Random::Value() {
    // Dividing by 2^24 - 1 rather than 2^24 makes 1 reachable; both are exact in float.
    return static_cast<float>(NextUint() >> 8) / static_cast<float>(valueSteps);
}

float Random::Range(float a, float b) {
    assert(std::isfinite(a) && std::isfinite(b) && "Random::Range needs finite bounds");
    const uint32_t step = NextUint() >> 8;
    if (step == valueSteps) {
        return b;
    }
    // Double precision keeps b - a from overflowing for extreme floats, and an explicit fma keeps
    // compilers from choosing differently whether to fuse, which would break determinism.
    const double t = static_cast<double>(step) / static_cast<double>(valueSteps);
    const double span = static_cast<double>(b) - static_cast<double>(a);
    const auto result = static_cast<float>(std::fma(span, t, static_cast<double>(a)));
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const auto bound = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Draws below 2^32 mod bound would make the low results more likely; reject them.
    const uint32_t threshold = (0u - bound) % bound;
    uint32_t draw = NextUint();
    while (draw < threshold) {
        draw = NextUint();
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(draw % bound));
}

}  // namespace engine
