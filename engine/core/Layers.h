#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

// The 32 object layers: their names (set from content; the first few have built-in names) and
// which pairs of layers collide. Content writes layer masks as lists of these names. One table for
// the process, read by physics queries and contact filtering and by the content loader.
class Layers {
public:
    static constexpr int COUNT = 32;

    // Empty for an unnamed layer. [Limit: 0..31]
    static std::string_view NameOf(int layer);
    // The layer with that name, if any.
    static std::optional<int> IndexOf(std::string_view name);
    static void SetName(int layer, std::string name);

    // The mask of the named layers; false when a name is unknown (the known ones are still set).
    static bool MaskOf(std::initializer_list<std::string_view> names, LayerMask& mask);

    // Symmetric: setting (a, b) sets (b, a). Every pair collides until told otherwise.
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with.
    static LayerMask CollisionMask(int layer);

    // Back to the built-in names and a full collision matrix (tests, content reloads).
    static void Reset();

private:
    struct Table {
        std::array<std::string, COUNT> names;
        std::array<uint32_t, COUNT> collides;
        Table();
    };
    static Table& Get();
};

}  // namespace engine
