#pragma once

#include <cstdint>

namespace engine {

// Seeded PCG32 (XSH RR, 64-bit state) generator. Every result is computed with integer arithmetic
// and a fixed float mapping, so one seed yields the same sequence on every platform and standard
// library; that is what makes replays and seeded tests reproducible. std:: distributions are not
// used for that reason.
//
// Cheap to copy: a copy continues the same sequence independently. Not thread-safe; give each
// thread its own generator.
class Random {
public:
    // All seeds, including 0, are valid and give distinct sequences.
    explicit Random(uint64_t seed = 0);

    // Restarts the sequence as if freshly constructed with seed.
    void Seed(uint64_t seed);

    // Uniform over the full 32-bit range. Consumes one draw.
    uint32_t NextUint();

    // Uniform in [0, 1], both ends included: one of 2^24 evenly spaced values. Consumes one draw.
    float Value();

    // Uniform between a and b, both included; a > b is allowed and means the same interval
    // (the result is a + (b - a) * Value(), so the same draw maps to the same relative position).
    // a and b must be finite. Consumes one draw.
    float Range(float a, float b);

    // Uniform in [a, b), without modulo bias (rejection sampling, so it may consume more than one
    // draw). Returns a without consuming a draw when b <= a.
    int Range(int a, int b);

private:
    // Fixed stream selector: seeds pick the state, the stream stays the same everywhere.
    static constexpr uint64_t defaultStream = 54;

    uint64_t _state = 0;
    uint64_t _increment = 0;
};

}  // namespace engine
