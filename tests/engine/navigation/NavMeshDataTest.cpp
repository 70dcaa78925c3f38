/*
 * Builds a small mesh, writes it to a cache file and reads it back, then damages the bytes in many
 * ways and checks that each damaged file is refused for the expected reason. BuiltCache supplies
 * the intact bytes, Put overwrites fields at fixed offsets, and Reseal recomputes the checksum so
 * that a check other than the checksum must catch the damage. The offsets mirror the file layout,
 * so a change of format has to be carried over to them.
 */
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavHash.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "tests/engine/TempFolder.h"

namespace engine::test {
namespace {

// Byte offsets in a cache file: the header, then each layer's size and bytes, then the checksum
// of everything before it.
constexpr size_t TILES_X = 40;
constexpr size_t TILES_Z = 44;
constexpr size_t MAX_LAYERS = 64;
constexpr size_t LAYER_COUNT = 68;
// The layer's size takes four bytes, so its data starts at 76.
constexpr size_t FIRST_LAYER_SIZE = 72;
constexpr size_t FIRST_LAYER = 76;
constexpr size_t LAYER_TILE_X = FIRST_LAYER + 8;  // After the tile cache layer's magic and version.
// Width and height are one byte each, the height directly after the width.
constexpr size_t LAYER_WIDTH = FIRST_LAYER + 48;
constexpr size_t LAYER_CELLS = FIRST_LAYER + 56;  // Heights, then areas, then connections.

using Bytes = std::vector<uint8_t>;

// Writes as many bytes as T has, so the type of the argument matters: a plain int literal fills a
// four-byte field. memcpy also allows offsets that are not aligned for T.
template <typename T>
void Put(Bytes& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A damaged file whose checksum is made right again, so only the limits can refuse it.
void Reseal(Bytes& bytes) {
    // The checksum is the last eight bytes and covers all bytes before them, so this has to come
    // after every other change, a resize included.
    Put(bytes, bytes.size() - 8, NavHash().AddBytes(bytes.data(), bytes.size() - 8).Value());
}

// Leaves level.navmesh in the folder and also returns its bytes, so a test can read the file again
// or damage a copy.
Bytes BuiltCache(const TempFolder& folder) {
    NavGeometry geometry;
    geometry.AddBox({0, -0.1f, 0}, {20, 0.2f, 12}, glm::mat4(1.0f), 0);
    NavMeshSettings settings;
    settings.tileSize = 32;
    NavMeshData data;
    std::string error;
    EXPECT_TRUE(NavMeshBuilder::Build(geometry, settings, data, error)) << error;
    // The case with more layers than tiles sets room for a single layer, which is too few only if
    // the build made at least two.
    EXPECT_GT(data.layers.size(), 1u);
    EXPECT_TRUE(data.WriteFile(folder.Path() / "level.navmesh", error)) << error;
    const std::string text = TempFolder::Read(folder.File("level.navmesh"));
    return Bytes(text.begin(), text.end());
}

TEST(NavMeshData, WrittenFileReadsBackAsBuilt) {
    TempFolder folder;
    const Bytes bytes = BuiltCache(folder);
    NavMeshData read;
    std::string error;
    ASSERT_TRUE(read.ReadFile(folder.Path() / "level.navmesh", error)) << error;
    EXPECT_GT(read.tilesX, 0);
    // Reads just the lowest byte of the count, which is enough for a mesh this small on a
    // little-endian machine.
    EXPECT_EQ(read.layers.size(), static_cast<size_t>(bytes[LAYER_COUNT]));
}

// A damaged cache is refused with a reason before anything is allocated from its counts; the
// data read into is left as it was.
TEST(NavMeshData, DamagedFilesAreRefusedWithoutTrustingTheirCounts) {
    TempFolder folder;
    const Bytes intact = BuiltCache(folder);
    struct Case {
        const char* damage;
        std::function<void(Bytes&)> apply;
        const char* reason;
    };
    const Case cases[] = {
        {"every count at its largest",
         [](Bytes& bytes) {
             // Not resealed, so the tile limit must be checked before the checksum. The product of
             // the two sides overflows 32 bits, and the limit has to hold all the same.
             Put(bytes, TILES_X, std::numeric_limits<int32_t>::max());
             Put(bytes, TILES_Z, std::numeric_limits<int32_t>::max());
             Put(bytes, MAX_LAYERS, 32);
             Put(bytes, LAYER_COUNT, std::numeric_limits<uint32_t>::max());
         },
         "more than 16384 tiles"},
        {"more layers than tiles",
         [](Bytes& bytes) {
             // One tile with one layer at most leaves room for one layer, while the built file
             // holds more.
             Put(bytes, TILES_X, 1);
             Put(bytes, TILES_Z, 1);
             Put(bytes, MAX_LAYERS, 1);
         },
         "layers do not fit 1 tiles"},
        {"more layers per tile than a build makes", [](Bytes& bytes) { Put(bytes, MAX_LAYERS, 1000); }, "not a grid"},
        {"a grid past the tile limit, resealed",
         [](Bytes& bytes) {
             // 16384 times 2 is 32768 tiles. One side alone equals the limit, so it is the product
             // that must be checked.
             Put(bytes, TILES_X, 1 << 14);
             Put(bytes, TILES_Z, 2);
             Put(bytes, MAX_LAYERS, 1);
             Reseal(bytes);
         },
         "more than 16384 tiles"},
        {"a layer longer than the file",
         [](Bytes& bytes) { Put(bytes, FIRST_LAYER_SIZE, std::numeric_limits<uint32_t>::max()); },
         "layer 0 runs past the end of the file"},
        {"cut short", [](Bytes& bytes) { bytes.resize(bytes.size() / 2); }, "runs past the end of the file"},
        {"bytes after the checksum", [](Bytes& bytes) { bytes.resize(bytes.size() + 16, 0); }, "do not add up"},
        {"a layer byte changed", [](Bytes& bytes) { bytes[FIRST_LAYER + 40] ^= 0x5a; }, "checksum"},
        {"a layer placed outside the grid, resealed",
         [](Bytes& bytes) {
             Put(bytes, LAYER_TILE_X, 999);
             Reseal(bytes);
         },
         "layer 0: tile (999"},
        {"a cell connected outside its layer, resealed",
         [](Bytes& bytes) {
             // Heights and areas take one byte per cell, so connections start two cell counts in.
             // A layer of 32 by 32 has 1024 cells, which puts them at 132 + 2048 = 2180.
             const size_t cells = size_t{bytes[LAYER_WIDTH]} * bytes[LAYER_WIDTH + 1];
             bytes[LAYER_CELLS + 2 * cells] |= 1;  // Cell (0, 0) towards -x.
             Reseal(bytes);
         },
         "layer 0: cell (0, 0) connects outside the layer"},
        {"one layer of no bytes, resealed",
         [](Bytes& bytes) {
             // Keeps the header, the layer's size field and eight bytes for the checksum, 84 in
             // all. With the size set to 0, the checksum follows directly.
             bytes.resize(FIRST_LAYER + 8);
             Put(bytes, LAYER_COUNT, 1);
             Put(bytes, FIRST_LAYER_SIZE, 0);
             Reseal(bytes);
         },
         "layer 0: 0 bytes is too short for a layer"},
        {"empty", [](Bytes& bytes) { bytes.clear(); }, "not a navigation mesh file"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.damage);
        // Every case damages a fresh copy, so no damage carries over to the next.
        Bytes damaged = intact;
        test.apply(damaged);
        std::ofstream(folder.File("damaged.navmesh"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
        NavMeshData data;
        // A marker value: if a refused read wrote to the object before failing, the 7 would be
        // gone.
        data.tilesX = 7;
        std::string error;
        EXPECT_FALSE(data.ReadFile(folder.Path() / "damaged.navmesh", error));
        EXPECT_NE(error.find(test.reason), std::string::npos) << error;
        EXPECT_EQ(data.tilesX, 7);
        EXPECT_TRUE(data.layers.empty());
    }
}

}  // namespace
}  // namespace engine::test
