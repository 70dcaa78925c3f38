/*
 * Turns content files into shared materials, meshes and textures, and registers those loaders and
 * the render component types. Material and mesh files are JSON: ReadRecord fills a plain record
 * through its Reflect fields, the checks test the numbers, and only then is the asset built. A
 * mesh file describes either one shape or a list of parts that are joined, with optional bones. A
 * loader that meets a problem adds it to the source's error list and returns null, so no half-read
 * asset comes out.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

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
    // The numbers repeat the enumerators' values, so a shape inserted in the middle means
    // renumbering here, and a new shape also needs a case in BuildShape.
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

// One piece of a multi-part mesh: a shape moved to `center` (mesh space) and, in a skinned mesh,
// carried wholly by one bone.
struct MeshPart {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int segments = 12;
    int rings = 8;
    int subdivisions = 1;
    glm::vec3 center{0.0f};
    // Ignored while the mesh has no bones. Once it has some, -1 is rejected, so each part must
    // name its bone.
    int bone = -1;

    static void Reflect(auto& type) {
        type.Field("shape", &MeshPart::shape)
            .Field("size", &MeshPart::size)
            .Field("radius", &MeshPart::radius)
            .Field("height", &MeshPart::height)
            .Field("segments", &MeshPart::segments)
            .Field("rings", &MeshPart::rings)
            .Field("subdivisions", &MeshPart::subdivisions)
            .Field("center", &MeshPart::center)
            .Field("bone", &MeshPart::bone);
    }
};

// The shape fields carry the same names as in MeshPart because the templates BuildShape and
// CheckShapeCounts read them from either record.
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
            .Field("subdivisions", &MeshFile::subdivisions)
            .Field("parts", &MeshFile::parts)
            .Field("bones", &MeshFile::bones);
    }

    // A mesh of several shapes instead of one; with `bones` (each bone's position in mesh space
    // when the mesh is bound) a skinned one whose parts each follow their bone.
    std::vector<MeshPart> parts;
    std::vector<glm::vec3> bones;
};

// Reads the file's keys other than "kind" into a record; false when anything was reported.
template <typename R>
bool ReadRecord(const AssetSource& source, R& record) {
    // The list may already hold errors from elsewhere, so success means that the count did not
    // grow, not that the list is empty.
    const size_t errorsBefore = source.errors.Count();
    if (source.json == nullptr || !source.json->is_object()) {
        source.errors.Add(source.path, "expected a JSON object");
        return false;
    }
    // A copy, so that removing "kind", which is no field of the record, leaves the source's JSON
    // as it was.
    nlohmann::json values = *source.json;
    values.erase("kind");
    ValueReader reader(source.errors, &source.assets, nullptr);
    reader.ReadFields(values, RecordTypeOf<R>().fields, &record, ContentSite{source.path, {}, {}});
    return source.errors.Count() == errorsBefore;
}

// NaN fails as well, since comparing it with 0 is false.
bool CheckPositive(const AssetSource& source, std::string_view field, float value) {
    if (value > 0.0f) {
        return true;
    }
    source.errors.Add(ContentSite{source.path, {}, field}, fmt::format("must be > 0, not {}", value));
    return false;
}

// Counts a mesh file may give; the builders clamp to the same, content is told.
constexpr int MAX_MESH_PARTS = 256;
constexpr int MAX_MESH_BONES = 256;

bool CheckCount(const AssetSource& source, std::string_view field, int value, int low, int high) {
    if (value >= low && value <= high) {
        return true;
    }
    source.errors.Add(ContentSite{source.path, {}, field}, fmt::format("{} is outside {}..{}", value, low, high));
    return false;
}

// The segment, ring and subdivision counts of a shape.
template <typename F>
bool CheckShapeCounts(const AssetSource& source, const std::string& site, const F& shape) {
    // For the site "parts[2]" the field is reported as "parts[2].segments"; for a single shape it
    // is just "segments".
    const std::string prefix = site.empty() ? site : site + ".";
    // All three checks run before the results are joined, so one load reports every bad count.
    const bool segmentsOk = CheckCount(source, prefix + "segments", shape.segments, 3, PrimitiveMeshes::MAX_SEGMENTS);
    const bool ringsOk = CheckCount(source, prefix + "rings", shape.rings, 3, PrimitiveMeshes::MAX_SEGMENTS);
    const bool subdivisionsOk =
        CheckCount(source, prefix + "subdivisions", shape.subdivisions, 1, PrimitiveMeshes::MAX_SEGMENTS);
    return segmentsOk && ringsOk && subdivisionsOk;
}

// A single bad key is enough for null: the material is not built from the keys that could be read.
std::unique_ptr<SharedAsset<Material>> LoadMaterial(const AssetSource& source) {
    MaterialFile file;
    if (!ReadRecord(source, file)) {
        return nullptr;
    }
    auto asset = std::make_unique<SharedAsset<Material>>();
    asset->value = std::make_shared<Material>(MaterialDescription{std::string(source.path), file.color, file.mode, file.texture});
    return asset;
}

// Expects values that have passed the checks. Each shape takes only the fields it needs: a plane
// uses x and z of the size, a quad x and y. A value outside the enum falls past the switch and
// gives an empty mesh.
template <typename F>
MeshData BuildShape(const F& file) {
    switch (file.shape) {
        case MeshShape::Box: return PrimitiveMeshes::Box(file.size);
        case MeshShape::Plane: return PrimitiveMeshes::Plane({file.size.x, file.size.z}, file.subdivisions);
        case MeshShape::Quad: return PrimitiveMeshes::Quad({file.size.x, file.size.y});
        case MeshShape::Sphere: return PrimitiveMeshes::Sphere(file.radius, file.segments, file.rings);
        // `rings` is not passed on, so a capsule keeps the builder's default of 4 rings per cap
        // whatever the file says.
        case MeshShape::Capsule: return PrimitiveMeshes::Capsule(file.radius, file.height, file.segments);
        case MeshShape::Cylinder: return PrimitiveMeshes::Cylinder(file.radius, file.height, file.segments);
        case MeshShape::Cone: return PrimitiveMeshes::Cone(file.radius, file.height, file.segments);
    }
    return {};
}

// The parts joined into one mesh, each vertex weighted wholly to its part's bone.
std::unique_ptr<SharedAsset<Mesh>> LoadMultiPartMesh(const AssetSource& source, const MeshFile& file) {
    MeshDescription description;
    description.name = std::string(source.path);
    // Capped before the cast, so that a huge list cannot turn into a negative count.
    const auto count = [](size_t size) { return static_cast<int>(std::min<size_t>(size, INT32_MAX)); };
    const bool partsOk = CheckCount(source, "parts", count(file.parts.size()), 1, MAX_MESH_PARTS);
    const bool bonesOk = CheckCount(source, "bones", count(file.bones.size()), 0, MAX_MESH_BONES);
    // The list lengths are settled first, so the loop below never reports on more than
    // MAX_MESH_PARTS parts.
    if (!partsOk || !bonesOk) {
        return nullptr;
    }
    bool ok = true;
    for (size_t i = 0; i < file.parts.size(); ++i) {
        const MeshPart& part = file.parts[i];
        const std::string site = fmt::format("parts[{}]", i);
        // The call stands left of && so that it still runs, and reports, after an earlier part has
        // failed.
        ok = CheckShapeCounts(source, site, part) && ok;
        // The smallest side stands for all three. Every part needs a positive size, radius and
        // height, even those its shape does not use: a sphere with a size of 0 is refused.
        const bool sizeOk = CheckPositive(source, site + ".size", std::min({part.size.x, part.size.y, part.size.z}));
        const bool radiusOk = CheckPositive(source, site + ".radius", part.radius);
        const bool heightOk = CheckPositive(source, site + ".height", part.height);
        ok = ok && sizeOk && radiusOk && heightOk;
        if (!file.bones.empty() && (part.bone < 0 || part.bone >= static_cast<int>(file.bones.size()))) {
            source.errors.Add(ContentSite{source.path, {}, site + ".bone"},
                              fmt::format("{} is not a bone of this mesh (0 to {})", part.bone, file.bones.size() - 1));
            ok = false;
        }
    }
    if (!ok) {
        return nullptr;
    }
    // Refers into `description`, which must therefore not be moved from until the parts are
    // joined.
    MeshData& data = description.data;
    for (const MeshPart& part : file.parts) {
        const MeshData piece = BuildShape(part);
        // Taken before the piece is appended, because its indices start at 0. After a box, which
        // has 24 vertices, the next part's index 0 becomes 24.
        const uint32_t base = static_cast<uint32_t>(data.positions.size());
        for (const glm::vec3& position : piece.positions) {
            data.positions.push_back(position + part.center);
        }
        data.normals.insert(data.normals.end(), piece.normals.begin(), piece.normals.end());
        data.uvs.insert(data.uvs.end(), piece.uvs.begin(), piece.uvs.end());
        for (uint32_t index : piece.indices) {
            data.indices.push_back(base + index);
        }
        if (!file.bones.empty()) {
            BoneWeight weight;
            // The check above keeps the bone within 0 to 255, so the narrower type loses nothing.
            weight.bones[0] = static_cast<uint16_t>(part.bone);
            // One entry per vertex, in step with the positions; a mesh without bones leaves the
            // list empty.
            description.boneWeights.insert(description.boneWeights.end(), piece.positions.size(), weight);
        }
    }
    for (const glm::vec3& bone : file.bones) {
        // Takes a point from mesh space to the bone's own space: for a bone at (0, 1, 0), a vertex
        // at (0, 1.5, 0) becomes (0, 0.5, 0). The order follows the file's bones, so a part's bone
        // number picks the matching pose.
        description.bindPoses.push_back(glm::translate(glm::mat4(1.0f), -bone));
    }
    auto asset = std::make_unique<SharedAsset<Mesh>>();
    asset->value = std::make_shared<Mesh>(std::move(description));
    return asset;
}

std::unique_ptr<SharedAsset<Mesh>> LoadMesh(const AssetSource& source) {
    MeshFile file;
    if (!ReadRecord(source, file)) {
        return nullptr;
    }
    // With parts, the file's own shape, size and counts are neither checked nor used.
    if (!file.parts.empty()) {
        return LoadMultiPartMesh(source, file);
    }
    if (!file.bones.empty()) {
        source.errors.Add(ContentSite{source.path, {}, "bones"}, "bones need parts to carry");
        return nullptr;
    }
    // The results are kept and tested together below, so that all faults of the file are reported
    // at once.
    const bool sizeOk = CheckPositive(source, "size", std::min({file.size.x, file.size.y, file.size.z}));
    const bool radiusOk = CheckPositive(source, "radius", file.radius);
    const bool heightOk = CheckPositive(source, "height", file.height);
    const bool countsOk = CheckShapeCounts(source, "", file);
    if (!sizeOk || !radiusOk || !heightOk || !countsOk) {
        return nullptr;
    }
    auto asset = std::make_unique<SharedAsset<Mesh>>();
    asset->value = std::make_shared<Mesh>(BuildShape(file), std::string(source.path));
    return asset;
}

// Reads the image itself from the full path rather than a JSON record, and passes the loader's own
// error text on.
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

// Materials and meshes are described in JSON, while a texture is the image file itself, so only
// its kind is registered with file extensions.
void RegisterRenderAssetKinds(AssetRegistry& assets) {
    assets.RegisterKind<SharedAsset<Material>>(&LoadMaterial);
    assets.RegisterKind<SharedAsset<Mesh>>(&LoadMesh);
    assets.RegisterKind<SharedAsset<Texture>>(&LoadTexture, {".png", ".jpg", ".tga"});
}

// A render component added later needs its own line here to be registered along with the others.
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
