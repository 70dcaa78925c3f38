/*
 * Keeps one process-wide table of layer names and collision rows, filled with its defaults on
 * first use. Bit b of row a says whether layers a and b collide, and both rows of a pair are
 * written together, so either one gives the answer. Queries give an empty answer for a layer out
 * of range, while setters require 0 to 31.
 */
#include "engine/core/Layers.h"

#include <cassert>

namespace engine {

Layers::Table::Table() {
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    collides.fill(UINT32_MAX);
}

Layers::Table& Layers::Get() {
    static Table table;
    return table;
}

// The view points into the table, so it holds only until that name is set again or the table is
// reset.
std::string_view Layers::NameOf(int layer) {
    if (layer < 0 || layer >= COUNT) {
        return {};
    }
    return Get().names[static_cast<size_t>(layer)];
}

std::optional<int> Layers::IndexOf(std::string_view name) {
    // Unnamed layers store an empty string, which an empty name would match.
    if (name.empty()) {
        return std::nullopt;
    }
    const Table& table = Get();
    for (int layer = 0; layer < COUNT; ++layer) {
        if (table.names[static_cast<size_t>(layer)] == name) {
            return layer;
        }
    }
    return std::nullopt;
}

void Layers::SetName(int layer, std::string name) {
    assert(layer >= 0 && layer < COUNT && "Layer outside 0..31");
    Get().names[static_cast<size_t>(layer)] = std::move(name);
}

bool Layers::MaskOf(std::initializer_list<std::string_view> names, LayerMask& mask) {
    bool allKnown = true;
    for (std::string_view name : names) {
        if (const std::optional<int> layer = IndexOf(name)) {
            // Adds to the bits already in the mask: with the built-in names, "Water" and "UI" add
            // 0x30.
            mask.bits |= 1u << *layer;
        } else {
            allKnown = false;
        }
    }
    return allKnown;
}

bool Layers::Collide(int a, int b) {
    if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) {
        return false;
    }
    return (Get().collides[static_cast<size_t>(a)] >> b) & 1u;
}

void Layers::SetCollide(int a, int b, bool collide) {
    assert(a >= 0 && a < COUNT && b >= 0 && b < COUNT && "Layer outside 0..31");
    Table& table = Get();
    if (collide) {
        table.collides[static_cast<size_t>(a)] |= 1u << b;
        table.collides[static_cast<size_t>(b)] |= 1u << a;
    } else {
        // Clearing (8, 3) drops bit 3 of row 8 and bit 8 of row 3.
        table.collides[static_cast<size_t>(a)] &= ~(1u << b);
        table.collides[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

LayerMask Layers::CollisionMask(int layer) {
    if (layer < 0 || layer >= COUNT) {
        return {};
    }
    return {Get().collides[static_cast<size_t>(layer)]};
}

void Layers::Reset() {
    Get() = Table();
}

}  // namespace engine
