#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace engine {

// FNV-1a over raw bytes: the key of a cached navigation mesh. Floats are hashed by their bits, so
// the same geometry always gives the same key on one platform.
class NavHash {
public:
    static constexpr uint64_t OFFSET = 14695981039346656037ull;
    static constexpr uint64_t PRIME = 1099511628211ull;

    explicit NavHash(uint64_t seed = OFFSET) : _value(seed) {}

    NavHash& AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            _value = (_value ^ bytes[i]) * PRIME;
        }
        return *this;
    }
    template <typename T>
    NavHash& Add(const T& value) {
        return AddBytes(&value, sizeof(T));
    }
    template <typename T>
    NavHash& AddSpan(std::span<const T> values) {
        return AddBytes(values.data(), values.size_bytes());
    }

    uint64_t Value() const { return _value; }

private:
    uint64_t _value;
};

}  // namespace engine
