#include "engine/navigation/NavMeshData.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/navigation/NavHash.h"

namespace engine {
namespace {

constexpr uint32_t MAGIC = 0x5641'4E51;  // "QNAV"
constexpr uint32_t VERSION = 1;
constexpr uint32_t MAX_LAYER_BYTES = 64u << 20;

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

uint64_t Checksum(const std::vector<std::vector<uint8_t>>& layers) {
    NavHash hash;
    for (const std::vector<uint8_t>& layer : layers) {
        hash.AddBytes(layer.data(), layer.size());
    }
    return hash.Value();
}

}  // namespace

bool NavMeshData::WriteFile(const std::filesystem::path& path, std::string& error) const {
    Header header{MAGIC, VERSION, hash, {origin.x, origin.y, origin.z}, cellSize, cellHeight, tileSize, tilesX,
                  tilesZ, walkableHeight, walkableRadius, walkableClimb, maxSimplificationError, maxLayersPerTile,
                  static_cast<uint32_t>(layers.size())};
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    // Written aside and renamed, so a reader never sees half a file.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + partial.string();
            return false;
        }
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        for (const std::vector<uint8_t>& layer : layers) {
            const uint32_t size = static_cast<uint32_t>(layer.size());
            out.write(reinterpret_cast<const char*>(&size), sizeof(size));
            out.write(reinterpret_cast<const char*>(layer.data()), static_cast<std::streamsize>(size));
        }
        const uint64_t checksum = Checksum(layers);
        out.write(reinterpret_cast<const char*>(&checksum), sizeof(checksum));
        if (!out) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::filesystem::rename(partial, path, code);
    if (code) {
        error = "cannot replace " + path.string() + ": " + code.message();
        std::filesystem::remove(partial, code);
        return false;
    }
    return true;
}

bool NavMeshData::ReadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no file";
        return false;
    }
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) || header.magic != MAGIC) {
        error = "not a navigation mesh file";
        return false;
    }
    if (header.version != VERSION) {
        error = "made by another version (" + std::to_string(header.version) + ")";
        return false;
    }
    if (header.tileSize <= 0 || header.tilesX <= 0 || header.tilesZ <= 0 || header.cellSize <= 0.0f ||
        header.maxLayersPerTile <= 0 ||
        header.layerCount > static_cast<uint64_t>(header.tilesX) * header.tilesZ * header.maxLayersPerTile) {
        error = "damaged header";
        return false;
    }
    std::vector<std::vector<uint8_t>> read(header.layerCount);
    for (std::vector<uint8_t>& layer : read) {
        uint32_t size = 0;
        if (!in.read(reinterpret_cast<char*>(&size), sizeof(size)) || size == 0 || size > MAX_LAYER_BYTES) {
            error = "damaged layer";
            return false;
        }
        layer.resize(size);
        if (!in.read(reinterpret_cast<char*>(layer.data()), size)) {
            error = "truncated";
            return false;
        }
    }
    uint64_t checksum = 0;
    if (!in.read(reinterpret_cast<char*>(&checksum), sizeof(checksum)) || checksum != Checksum(read)) {
        error = "damaged (checksum)";
        return false;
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
