#pragma once

#include <cstdint>

namespace engine {

// A linear RGBA colour with components in [0, 1] (values outside are allowed for HDR tints).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A set of the 32 layers, one bit each. Content writes masks as lists of layer names.
struct LayerMask {
    uint32_t bits = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
