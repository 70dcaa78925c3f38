/*
 * Turns a built navigation mesh into one flat run of bytes and back: a fixed header, then each
 * layer as a 32-bit size and its bytes, then a checksum of all that comes before. WriteFile
 * assembles the run in memory and puts it in place by rename. ReadFile loads a file within the
 * size limit and hands it to Read, which checks the header, the layer sizes, the checksum and then
 * each layer against the grid. Parsing goes into locals, and the fields change only after the last
 * check. Numbers are stored in the machine's own byte order.
 */
#include "engine/navigation/NavMeshData.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include "engine/navigation/NavHash.h"

namespace engine {
namespace {

constexpr uint32_t MAGIC = 0x5641'4E51;  // "QNAV"
// 2: the checksum covers the whole file, not only the layers.
constexpr uint32_t VERSION = 2;

// Copied to and from the file as raw memory, so the order and types of the fields are the format,
// and changing them needs a new VERSION. With usual alignment they fill 72 bytes without padding,
// so no unset bytes come under the checksum.
struct Header {
    uint32_t magic;
    uint32_t version;
    uint64_t hash;
    float origin[3];
    float cellSize;
    float cellHeight;
    int32_t tileSize;
    int32_t tilesX;
    int32_t tilesZ;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float maxSimplificationError;
    int32_t maxLayersPerTile;
    uint32_t layerCount;
};

// A stored layer is the tile cache's layer header followed by its heights, areas and
// connections, one byte each per cell (the pass-through compressor keeps them as they are).
size_t LayerHeaderBytes() {
    // Detour pads the header to a multiple of four before the cell data, so offsets must start
    // from the padded size.
    return static_cast<size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader)));
}

uint64_t Checksum(std::span<const uint8_t> bytes) {
    return NavHash().AddBytes(bytes.data(), bytes.size()).Value();
}

template <typename T>
void Append(std::vector<uint8_t>& bytes, const T& value) {
    const auto* first = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

bool Finite(std::initializer_list<float> values) {
    for (float value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// Returns an empty string for a header that passes, otherwise the reason; CheckLayer answers the
// same way.
std::string CheckHeader(const Header& header) {
    if (header.tileSize < 1 || header.tileSize > NavMeshData::MAX_TILE_SIZE) {
        return fmt::format("tile size {} is outside 1..{}", header.tileSize, NavMeshData::MAX_TILE_SIZE);
    }
    if (header.tilesX < 1 || header.tilesZ < 1 || header.maxLayersPerTile < 1 ||
        header.maxLayersPerTile > NavMeshData::MAX_LAYERS_PER_TILE) {
        return fmt::format("grid {} x {} tiles of {} layers is not a grid", header.tilesX, header.tilesZ,
                           header.maxLayersPerTile);
    }
    // Each factor is bounded first, so the product cannot overflow.
    const bool sidesFit = header.tilesX <= NavMeshData::MAX_TILES && header.tilesZ <= NavMeshData::MAX_TILES;
    // 64 x 64 tiles of 4 layers make exactly 16384 and pass; 65 x 64 x 4 make 16640 and fail. At
    // the limits the product reaches 2^33, hence 64 bits. A longer side becomes INT64_MAX, which
    // fails the next test.
    const int64_t tiles = sidesFit ? int64_t{header.tilesX} * header.tilesZ * header.maxLayersPerTile : INT64_MAX;
    if (tiles > NavMeshData::MAX_TILES) {
        return fmt::format("{} x {} tiles of {} layers is more than {} tiles", header.tilesX, header.tilesZ,
                           header.maxLayersPerTile, NavMeshData::MAX_TILES);
    }
    if (header.layerCount == 0 || header.layerCount > tiles) {
        return fmt::format("{} layers do not fit {} tiles", header.layerCount, tiles);
    }
    // The size tests are negated ranges because a NaN fails every comparison and so is refused
    // too.
    if (!Finite({header.origin[0], header.origin[1], header.origin[2], header.walkableHeight, header.walkableRadius,
                 header.walkableClimb, header.maxSimplificationError}) ||
        !(header.cellSize > 0.0f && header.cellSize < 1e4f) || !(header.cellHeight > 0.0f && header.cellHeight < 1e4f)) {
        return "a cell size or an agent size is not a size";
    }
    return {};
}

// Checks a stored layer's own header against the grid, so the tile cache never reads outside it.
std::string CheckLayer(const Header& header, const std::vector<uint8_t>& layer) {
    if (layer.size() < LayerHeaderBytes()) {
        return fmt::format("{} bytes is too short for a layer", layer.size());
    }
    dtTileCacheLayerHeader tile;
    std::memcpy(&tile, layer.data(), sizeof tile);
    const size_t cells = static_cast<size_t>(tile.width) * tile.height;
    if (tile.magic != DT_TILECACHE_MAGIC || tile.version != DT_TILECACHE_VERSION) {
        return "not a tile cache layer";
    }
    if (tile.tx < 0 || tile.tx >= header.tilesX || tile.ty < 0 || tile.ty >= header.tilesZ || tile.tlayer < 0 ||
        tile.tlayer >= header.maxLayersPerTile) {
        return fmt::format("tile ({}, {}) layer {} is outside the grid", tile.tx, tile.ty, tile.tlayer);
    }
    // Three one-byte planes follow the header, so a 48 x 48 layer has 2304 cells and must hold
    // exactly 6912 bytes after it. The min..max rectangle is inclusive, so max has to stay below
    // the side.
    if (cells == 0 || tile.minx > tile.maxx || tile.maxx >= tile.width || tile.miny > tile.maxy ||
        tile.maxy >= tile.height || layer.size() != LayerHeaderBytes() + 3 * cells) {
        return fmt::format("{} bytes do not hold a {} x {} layer", layer.size(), tile.width, tile.height);
    }
    // The tile cache walks from a cell to the neighbours its connection bits name, trusting them.
    static constexpr int STEP_X[4] = {-1, 0, 1, 0};
    static constexpr int STEP_Z[4] = {0, 1, 0, -1};
    const uint8_t* connections = layer.data() + LayerHeaderBytes() + 2 * cells;
    for (int z = 0; z < tile.height; ++z) {
        for (int x = 0; x < tile.width; ++x) {
            // Bit n stands for direction n of the step tables; the upper four bits are not
            // examined. In the column x = 0, bit 0 leads to x = -1, so the layer is refused.
            const uint8_t bits = connections[x + z * tile.width];
            for (int direction = 0; direction < 4; ++direction) {
                const int toX = x + STEP_X[direction];
                const int toZ = z + STEP_Z[direction];
                if ((bits & (1 << direction)) != 0 && (toX < 0 || toX >= tile.width || toZ < 0 || toZ >= tile.height)) {
                    return fmt::format("cell ({}, {}) connects outside the layer", x, z);
                }
            }
        }
    }
    return {};
}

// Reads from a byte range that knows how much is left, so no size in the file is trusted.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    // _at never passes the end, so this subtraction cannot wrap.
    size_t Left() const { return _bytes.size() - _at; }

    template <typename T>
    bool Read(T& value) {
        return Read(&value, sizeof value);
    }
    // All or nothing: a request larger than what is left copies nothing and keeps the position.
    bool Read(void* out, size_t size) {
        if (size > Left()) {
            return false;
        }
        if (size == 0) {
            return true;  // An empty layer has no buffer to copy into.
        }
        std::memcpy(out, _bytes.data() + _at, size);
        _at += size;
        return true;
    }

private:
    std::span<const uint8_t> _bytes;
    size_t _at = 0;
};

}  // namespace

bool NavMeshData::WriteFile(const std::filesystem::path& path, std::string& error) const {
    Header header{MAGIC, VERSION, hash, {origin.x, origin.y, origin.z}, cellSize, cellHeight, tileSize, tilesX,
                  tilesZ, walkableHeight, walkableRadius, walkableClimb, maxSimplificationError, maxLayersPerTile,
                  static_cast<uint32_t>(layers.size())};
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    // Written aside and renamed, so a reader never sees half a file.
    const std::filesystem::path partial = path.string() + ".partial";
    // The checksum covers every byte before it: header, layer sizes and layers.
    std::vector<uint8_t> bytes;
    Append(bytes, header);
    for (const std::vector<uint8_t>& layer : layers) {
        Append(bytes, static_cast<uint32_t>(layer.size()));
        bytes.insert(bytes.end(), layer.begin(), layer.end());
    }
    // The argument is computed before Append grows the vector, so the checksum does not cover
    // itself.
    Append(bytes, Checksum(bytes));
    {
        // The block closes the stream before the rename, which Windows can refuse while the file
        // is open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::filesystem::rename(partial, path, code);
    if (code) {
        error = "cannot replace " + path.string() + ": " + code.message();
        // The message is built first, because this call overwrites code.
        std::filesystem::remove(partial, code);
        return false;
    }
    return true;
}

bool NavMeshData::ReadFile(const std::filesystem::path& path, std::string& error) {
    std::error_code code;
    const uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        error = "no file";
        return false;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) {
        error = fmt::format("{} bytes is more than the {} a cache may hold", size, MAX_FILE_BYTES);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read the file";
        return false;
    }
    return Read(bytes, error);
}

bool NavMeshData::Read(std::span<const uint8_t> bytes, std::string& error) {
    ByteReader in(bytes);
    Header header{};
    if (!in.Read(header) || header.magic != MAGIC) {
        error = "not a navigation mesh file";
        return false;
    }
    // Tested before the other fields are used, since another version may lay them out differently.
    if (header.version != VERSION) {
        error = "made by another version (" + std::to_string(header.version) + ")";
        return false;
    }
    error = CheckHeader(header);
    if (!error.empty()) {
        error = "damaged header: " + error;
        return false;
    }
    std::vector<std::vector<uint8_t>> read(header.layerCount);
    for (size_t i = 0; i < read.size(); ++i) {
        uint32_t layerSize = 0;
        // Comparing with the bytes left before resizing keeps a damaged size, up to 4 GB, from
        // being allocated. It also means the copy below cannot fail.
        if (!in.Read(layerSize) || layerSize > in.Left()) {
            error = fmt::format("layer {} runs past the end of the file", i);
            return false;
        }
        read[i].resize(layerSize);
        in.Read(read[i].data(), layerSize);
    }
    // Where the checksum starts; it has to be taken before the next read moves the position.
    const size_t checked = bytes.size() - in.Left();
    uint64_t checksum = 0;
    if (!in.Read(checksum) || in.Left() != 0) {
        error = "the layer sizes do not add up to the file's size";
        return false;
    }
    if (checksum != Checksum(bytes.first(checked))) {
        error = "damaged (checksum)";
        return false;
    }
    // A matching checksum only shows that the bytes are as they were written, not that they
    // describe layers of this grid.
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string problem = CheckLayer(header, read[i]);
        if (!problem.empty()) {
            error = fmt::format("layer {}: {}", i, problem);
            return false;
        }
    }
    hash = header.hash;
    origin = {header.origin[0], header.origin[1], header.origin[2]};
    cellSize = header.cellSize;
    cellHeight = header.cellHeight;
    tileSize = header.tileSize;
    tilesX = header.tilesX;
    tilesZ = header.tilesZ;
    walkableHeight = header.walkableHeight;
    walkableRadius = header.walkableRadius;
    walkableClimb = header.walkableClimb;
    maxSimplificationError = header.maxSimplificationError;
    maxLayersPerTile = header.maxLayersPerTile;
    layers = std::move(read);
    return true;
}

}  // namespace engine
