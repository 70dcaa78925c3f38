#include "engine/render/RenderAssets.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ValueReader.h"
#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SharedAssetField.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

enum class MeshShape : uint8_t { Box, Plane, Quad, Sphere, Capsule, Cylinder, Cone };

template <>
struct EnumTraits<MeshShape> {
    static constexpr EnumEntry entries[] = {{"Box", 0},     {"Plane", 1},    {"Quad", 2}, {"Sphere", 3},
                                            {"Capsule", 4}, {"Cylinder", 5}, {"Cone", 6}};
};

namespace {

struct MaterialFile {
    Color color = Color::White();
    MaterialMode mode = MaterialMode::Lit;
    std::shared_ptr<Texture> texture;

    static void Reflect(auto& type) {
        type.Field("color", &MaterialFile::color).Field("mode", &MaterialFile::mode).Field("texture", &MaterialFile::texture);
    }
};

struct MeshFile {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int segments = 12;
    int rings = 8;
    int subdivisions = 1;

    static void Reflect(auto& type) {
        type.Field("shape", &MeshFile::shape)
            .Field("size", &MeshFile::size)
            .Field("radius", &MeshFile::radius)
            .Field("height", &MeshFile::height)
            .Field("segments", &MeshFile::segments)
            .Field("rings", &MeshFile::rings)
            .Field("subdivisions", &MeshFile::subdivisions);
    }
};

// Reads the file's keys other than "kind" into a record; false when anything was reported.
template <typename R>
bool ReadRecord(const AssetSource& source, R& record) {
    const size_t errorsBefore = source.errors.Count();
    if (source.json == nullptr || !source.json->is_object()) {
        source.errors.Add(source.path, "expected a JSON object");
        return false;
    }
    nlohmann::json values = *source.json;
    values.erase("kind");
    ValueReader reader(source.errors, &source.assets, nullptr);
    reader.ReadFields(values, RecordTypeOf<R>().fields, &record, ContentSite{source.path, {}, {}});
    return source.errors.Count() == errorsBefore;
}

bool CheckPositive(const AssetSource& source, std::string_view field, float value) {
    if (value > 0.0f) {
        return true;
    }
    source.errors.Add(ContentSite{source.path, {}, field}, fmt::format("must be > 0, not {}", value));
    return false;
}

std::unique_ptr<SharedAsset<Material>> LoadMaterial(const AssetSource& source) {
    MaterialFile file;
    if (!ReadRecord(source, file)) {
        return nullptr;
    }
    auto asset = std::make_unique<SharedAsset<Material>>();
    asset->value = std::make_shared<Material>(MaterialDescription{std::string(source.path), file.color, file.mode, file.texture});
    return asset;
}

MeshData BuildShape(const MeshFile& file) {
    switch (file.shape) {
        case MeshShape::Box: return PrimitiveMeshes::Box(file.size);
        case MeshShape::Plane: return PrimitiveMeshes::Plane({file.size.x, file.size.z}, file.subdivisions);
        case MeshShape::Quad: return PrimitiveMeshes::Quad({file.size.x, file.size.y});
        case MeshShape::Sphere: return PrimitiveMeshes::Sphere(file.radius, file.segments, file.rings);
        case MeshShape::Capsule: return PrimitiveMeshes::Capsule(file.radius, file.height, file.segments);
        case MeshShape::Cylinder: return PrimitiveMeshes::Cylinder(file.radius, file.height, file.segments);
        case MeshShape::Cone: return PrimitiveMeshes::Cone(file.radius, file.height, file.segments);
    }
    return {};
}

std::unique_ptr<SharedAsset<Mesh>> LoadMesh(const AssetSource& source) {
    MeshFile file;
    if (!ReadRecord(source, file)) {
        return nullptr;
    }
    const bool sizeOk = CheckPositive(source, "size", std::min({file.size.x, file.size.y, file.size.z}));
    const bool radiusOk = CheckPositive(source, "radius", file.radius);
    const bool heightOk = CheckPositive(source, "height", file.height);
    if (!sizeOk || !radiusOk || !heightOk) {
        return nullptr;
    }
    auto asset = std::make_unique<SharedAsset<Mesh>>();
    asset->value = std::make_shared<Mesh>(BuildShape(file), std::string(source.path));
    return asset;
}

std::unique_ptr<SharedAsset<Texture>> LoadTexture(const AssetSource& source) {
    std::string error;
    auto texture = Texture::Load(source.fullPath.string(), error);
    if (!texture) {
        source.errors.Add(source.path, error);
        return nullptr;
    }
    auto asset = std::make_unique<SharedAsset<Texture>>();
    asset->value = std::move(texture);
    return asset;
}

}  // namespace

void RegisterRenderAssetKinds(AssetRegistry& assets) {
    assets.RegisterKind<SharedAsset<Material>>(&LoadMaterial);
    assets.RegisterKind<SharedAsset<Mesh>>(&LoadMesh);
    assets.RegisterKind<SharedAsset<Texture>>(&LoadTexture, {".png", ".jpg", ".tga"});
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SkinnedMeshRenderer>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<ParticleSystemRenderer>();
    ComponentRegistry::Register<TrailRenderer>();
}

}  // namespace engine
