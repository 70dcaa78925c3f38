/*
 * Each frame the particles and trails are simulated, and then, if there is a device, the scene is
 * flattened into _drawList for it to draw. The camera and light steps run first and leave the
 * frustum, shadow flag and camera axes in members that the later steps read. CollectRenderers
 * culls with them and fills the item lists, which the batching steps sort and turn into batches.
 * Instances, vertices, indices and particles go into shared arrays, and a batch is just a texture
 * and state plus a range in one of them. A batch can therefore grow only at the end of its array,
 * and only neighbours with equal state merge.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Sort keys group by mode, then texture, then mesh, so equal neighbours form one batch.
uint64_t BatchKey(MaterialMode mode, const Texture* texture, uint32_t meshId, bool receiveShadows) {
    // Bits 62-63 hold the mode, bit 61 shadow receiving, bits 40-60 the low 21 bits of the texture
    // id and the rest the mesh id, so mode values must stay below 4. Texture 3 with mesh 7 gives
    // (3 << 40) | 7 below the flags. Texture ids equal in their low 21 bits only sort together:
    // batching compares the pointers, so they never merge wrongly.
    const uint64_t textureId = texture != nullptr ? texture->Id() : 0;
    return (static_cast<uint64_t>(mode) << 62) | (static_cast<uint64_t>(receiveShadows ? 1 : 0) << 61) |
           ((textureId & 0x1fffffu) << 40) | (meshId & 0xffffffffffu);
}

// The pointer is borrowed: the draw list keeps it without owning the texture.
const Texture* TextureOf(const Material* material) {
    return material != nullptr ? material->GetTexture().get() : nullptr;
}

// White is the neutral factor, so a renderer without a material keeps its other colours unchanged.
Color Tint(const Material* material) {
    return material != nullptr ? material->GetColor() : Color::White();
}

// Meshes without a material are lit. Trails and particles don't use this helper, because their
// fallback is Transparent.
MaterialMode ModeOf(const Material* material) {
    return material != nullptr ? material->Mode() : MaterialMode::Lit;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// t is not clamped; the trail code passes values from 0 to 1.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The six planes of a view-projection matrix, pointing inwards (Gribb and Hartmann).
void ExtractFrustum(const glm::mat4& matrix, glm::vec4 (&planes)[6]) {
    // glm stores columns, so the transpose makes rows[i] the i-th row of the matrix. A point is
    // inside when -w <= x, y, z <= w in clip space, and each of those six inequalities becomes one
    // plane: row 3 plus or minus another row.
    const glm::mat4 rows = glm::transpose(matrix);
    planes[0] = rows[3] + rows[0];
    planes[1] = rows[3] - rows[0];
    planes[2] = rows[3] + rows[1];
    planes[3] = rows[3] - rows[1];
    planes[4] = rows[3] + rows[2];
    planes[5] = rows[3] - rows[2];
    for (glm::vec4& plane : planes) {
        // With a unit normal, the plane equation gives a distance in world units.
        plane /= glm::length(glm::vec3(plane));
    }
}

bool Visible(const glm::vec4 (&planes)[6], const Bounds& bounds) {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // The reach is how far the box extends along the plane normal. With normal (1,0,0), w 5
        // and extents (2,1,1) it is 2: a centre at x = -8 gives -3, below -2, and is culled, while
        // x = -6 gives -1 and stays.
        const float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w < -reach) {
            return false;
        }
    }
    // The test errs towards drawing: a box outside the frustum near a corner can still pass all
    // six planes.
    return true;
}

}  // namespace

// The device may be null. The engine is kept by reference and must outlive this object, since the
// destructor calls it again.
RenderSystem::RenderSystem(Engine& engine, RenderDevice* device) : _engine(engine), _device(device) {
    _engine.AddSystem(*this);
}

RenderSystem::~RenderSystem() {
    _engine.RemoveSystem(*this);
}

void RenderSystem::Render() {
    const Time& time = _engine.GetTime();
    // Simulation comes before the device check, so particles and trails advance the same way in
    // headless runs.
    Simulate(time.DeltaTime(), time.GameTime());
    // The counters are reset before the list is built because the Add steps add to some of them.
    _stats = {};
    if (_device != nullptr) {
        const Camera* camera = Camera::Main();
        // Without a main camera the first enabled one is used.
        if (camera == nullptr && !Camera::AllEnabled().empty()) {
            camera = Camera::AllEnabled().front();
        }
        if (camera != nullptr) {
            BuildDrawList(*camera);
        } else {
            // With no camera at all, the screen size and overlay are still filled in, so menus and
            // text can show without a 3D view.
            _drawList.Clear();
            _drawList.width = Screen::Width();
            _drawList.height = Screen::Height();
            AddOverlay();
        }
        _device->Draw(_drawList, _stats);
    }
    // Cleared even when there is no device; otherwise the quads would pile up from frame to frame.
    _overlay.Clear();
}

void RenderSystem::Simulate(float deltaTime, double now) {
    for (ParticleSystem* system : ParticleSystem::AllEnabled()) {
        system->Simulate(deltaTime);
    }
    for (TrailRenderer* trail : TrailRenderer::AllEnabled()) {
        trail->UpdatePoints(now);
    }
}

void RenderSystem::BuildDrawList(const Camera& camera) {
    _drawList.Clear();
    _drawList.width = Screen::Width();
    _drawList.height = Screen::Height();
    // Must precede SetUpLight and CollectRenderers, which read the shadow distance from this copy.
    _drawList.settings = _settings;
    // The order matters: this fills the frustum and camera position, and SetUpLight decides
    // whether shadows are on. CollectRenderers needs all of these, and the trails need the camera
    // position.
    SetUpCamera(camera);
    SetUpLight(camera);
    CollectRenderers(camera);
    AddMeshBatches(_opaqueItems, _drawList.opaqueBatches, BatchOrder::ByKey);
    AddMeshBatches(_shadowItems, _drawList.shadowBatches, BatchOrder::ByMeshOnly);
    AddMeshBatches(_transparentItems, _drawList.transparentBatches, BatchOrder::BackToFront);
    AddSkinnedMeshes();
    AddTrails();
    AddParticles();
    AddDebugLines();
    AddOverlay();
}

void RenderSystem::SetUpCamera(const Camera& camera) {
    const Transform& transform = camera.GetTransform();
    _drawList.view = camera.ViewMatrix();
    _drawList.projection = camera.ProjectionMatrix();
    _drawList.cameraPosition = transform.Position();
    // The camera's axes in world space. Particle quads are spread along them to face the viewer,
    // and trails fall back on the right axis.
    _drawList.cameraRight = transform.Rotation() * glm::vec3(1, 0, 0);
    _drawList.cameraUp = transform.Rotation() * glm::vec3(0, 1, 0);
    _drawList.clearColor = camera.BackgroundColor();
    _drawList.hasCamera = true;
    // The product maps world space to clip space, so the planes come out in world space and can be
    // tested against world bounds directly.
    ExtractFrustum(_drawList.projection * _drawList.view, _frustum);
}

// The shadow map is an orthographic box around the part of the view nearest the camera.
void RenderSystem::SetUpLight(const Camera& camera) {
    const Light* light = Light::Main();
    if (light == nullptr || !light->IsActiveAndEnabled()) {
        // Black light leaves only the ambient term. The other light fields stay as Clear left
        // them.
        _drawList.lightColor = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 direction = glm::normalize(light->GetTransform().Forward());
    const Color& color = light->GetColor();
    _drawList.toLight = -direction;
    _drawList.lightColor = glm::vec3(color.r, color.g, color.b) * light->Intensity();
    _drawList.shadows = light->Shadows() != LightShadows::None && light->ShadowStrength() > 0.0f;
    _drawList.softShadows = light->Shadows() == LightShadows::Soft;
    _drawList.shadowStrength = std::clamp(light->ShadowStrength(), 0.0f, 1.0f);
    // Half the shadow distance, so the box spans all of it: 40 m gives a radius of 20, centred 20
    // m ahead of the camera. The minimum of 1 keeps the box from collapsing at zero.
    const float radius = std::max(_drawList.settings.shadowDistance, 1.0f) * 0.5f;
    const glm::vec3 center = camera.GetTransform().Position() + camera.GetTransform().Forward() * radius;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses Z instead of Y.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAtLH(center - direction * radius * 2.0f, center, up);
    // The eye sits two radii before the centre and the depth range is four radii, so the centre
    // lies midway: at radius 20, 40 m into a range of 80. Depth comes out as -1 to 1, which the
    // scene shader maps to 0 to 1.
    const glm::mat4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    _drawList.lightViewProjection = lightProjection * lightView;
}

void RenderSystem::CollectRenderers(const Camera& camera) {
    _opaqueItems.clear();
    _shadowItems.clear();
    _transparentItems.clear();
    _skinnedItems.clear();
    const glm::vec3 cameraPosition = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    const float shadowReach = _drawList.settings.shadowDistance;
    for (const Renderer* renderer : Renderer::AllEnabled()) {
        const Material* material = renderer->GetSharedMaterial().get();
        const MaterialMode mode = ModeOf(material);
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer);
        // Whatever is listed and not skinned is cast to MeshRenderer unchecked. A new kind of
        // renderer must be handled here or keep itself off the list through ListedForDrawing.
        const auto* meshRenderer = skinned == nullptr ? static_cast<const MeshRenderer*>(renderer) : nullptr;
        if (meshRenderer != nullptr && !meshRenderer->GetMesh()) {
            continue;
        }
        const Bounds bounds = renderer->WorldBounds();
        const bool visible = Visible(_frustum, bounds);
        // Signed distance along the view direction, negative behind the camera.
        const float depth = glm::dot(bounds.center - cameraPosition, forward);
        if (skinned != nullptr) {
            // A caster outside the view can still throw a shadow into it, so it is kept when
            // nearer than one and a half times the shadow distance, 60 m for 40.
            const bool castsShadow = _drawList.shadows && renderer->CastShadows() && depth < shadowReach * 1.5f;
            if (visible || castsShadow) {
                _skinnedItems.push_back({BatchKey(mode, TextureOf(material), 0, renderer->ReceiveShadows()), depth, renderer,
                                         material});
            }
            continue;
        }
        const uint32_t meshId = meshRenderer->GetMesh()->Id();
        const Item item{BatchKey(mode, TextureOf(material), meshId, renderer->ReceiveShadows()), depth, renderer, material};
        if (visible) {
            (mode == MaterialMode::Transparent ? _transparentItems : _opaqueItems).push_back(item);
        }
        // Tested apart from visibility, so one renderer can land in both lists. The bounds' half
        // diagonal widens the range: with a distance of 40 and extents (1,2,2), the limit is 60 +
        // 3 = 63 m.
        if (_drawList.shadows && mode != MaterialMode::Transparent && renderer->CastShadows() &&
            glm::distance(bounds.center, cameraPosition) < shadowReach * 1.5f + glm::length(bounds.extents)) {
            // Fixed mode, texture and shadow bits leave only the mesh id to sort by.
            _shadowItems.push_back({BatchKey(MaterialMode::Lit, nullptr, meshId, false), depth, renderer, material});
        }
    }
    // Skinned meshes and pure shadow casters are not counted.
    _stats.visibleRenderers = static_cast<int>(_opaqueItems.size() + _transparentItems.size());
}

// Sorts the items in place, then extends the last batch while the state stays equal. Meshes A, A,
// B starting from an empty instance array give the ranges (0, 2) and (2, 1).
void RenderSystem::AddMeshBatches(std::vector<Item>& items, std::vector<DrawList::MeshBatch>& batches, BatchOrder order) {
    // Blending needs far surfaces first, so transparent items give up grouping by key and batch
    // only when neighbours in depth happen to match.
    if (order == BatchOrder::BackToFront) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    } else {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    }
    // The shadow map needs only the geometry, so there every renderer of a mesh joins one batch.
    const bool geometryOnly = order == BatchOrder::ByMeshOnly;
    for (const Item& item : items) {
        const auto* renderer = static_cast<const MeshRenderer*>(item.renderer);
        const Mesh* mesh = renderer->GetMesh().get();
        const Texture* texture = geometryOnly ? nullptr : TextureOf(item.material);
        const MaterialMode mode = geometryOnly ? MaterialMode::Lit : ModeOf(item.material);
        const bool receiveShadows = geometryOnly || renderer->ReceiveShadows();
        // The last condition keeps a batch contiguous: it may grow only while its range ends where
        // the shared instance array ends.
        if (batches.empty() || batches.back().mesh != mesh || batches.back().texture != texture || batches.back().mode != mode ||
            batches.back().receiveShadows != receiveShadows ||
            batches.back().first + batches.back().count != _drawList.instances.size()) {
            batches.push_back({mesh, texture, mode, receiveShadows, static_cast<uint32_t>(_drawList.instances.size()), 0});
        }
        // The tint is stored per instance, so materials that differ only in colour still share a
        // batch.
        _drawList.instances.push_back({renderer->GetTransform().LocalToWorldMatrix(), Tint(item.material)});
        ++batches.back().count;
    }
}

void RenderSystem::AddSkinnedMeshes() {
    // Shadow casting is not part of the key, so items with equal keys can still be split by it
    // below.
    std::sort(_skinnedItems.begin(), _skinnedItems.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    for (const Item& item : _skinnedItems) {
        auto* renderer = const_cast<SkinnedMeshRenderer*>(static_cast<const SkinnedMeshRenderer*>(item.renderer));
        if (!renderer->GetSharedMesh()) {
            continue;
        }
        const auto& positions = renderer->PosedPositions();
        const auto& normals = renderer->PosedNormals();
        const MeshData& data = renderer->GetSharedMesh()->Data();
        const Color color = Tint(item.material);
        const MaterialMode mode = ModeOf(item.material);
        const Texture* texture = TextureOf(item.material);
        auto& batches = _drawList.vertexBatches;
        if (batches.empty() || batches.back().texture != texture || batches.back().mode != mode ||
            batches.back().castShadows != renderer->CastShadows() || batches.back().receiveShadows != renderer->ReceiveShadows()) {
            batches.push_back({texture, mode == MaterialMode::Transparent, mode, renderer->CastShadows(),
                               renderer->ReceiveShadows(), static_cast<uint32_t>(_drawList.indices.size()), 0});
        }
        const uint32_t base = static_cast<uint32_t>(_drawList.vertices.size());
        for (size_t vertex = 0; vertex < positions.size(); ++vertex) {
            // Vertices beyond the end of the UV array get (0, 0). Normals have no such fallback
            // and must match the positions in number.
            const glm::vec2 uv = vertex < data.uvs.size() ? data.uvs[vertex] : glm::vec2(0.0f);
            _drawList.vertices.push_back({positions[vertex], normals[vertex], uv, color});
        }
        for (uint32_t index : data.indices) {
            // Mesh indices count from the mesh's own first vertex, so they are shifted to its
            // place in the shared array: with base 100, index 2 becomes 102.
            _drawList.indices.push_back(base + index);
        }
        batches.back().indexCount += static_cast<uint32_t>(data.indices.size());
    }
}

// Ribbons facing the camera, one quad per segment from the oldest point to the object.
void RenderSystem::AddTrails() {
    for (const TrailRenderer* trail : TrailRenderer::AllEnabled()) {
        const int count = trail->PointCount();
        if (count == 0 || !Visible(_frustum, trail->WorldBounds())) {
            continue;
        }
        const Material* material = trail->GetSharedMaterial().get();
        const Color tint = Tint(material);
        const Texture* texture = TextureOf(material);
        const MaterialMode mode = material != nullptr ? material->Mode() : MaterialMode::Transparent;
        auto& batches = _drawList.vertexBatches;
        // Trails can continue a batch left by the skinned meshes, but never one that casts
        // shadows.
        if (batches.empty() || batches.back().texture != texture || batches.back().mode != mode || batches.back().castShadows) {
            batches.push_back({texture, true, mode, false, false, static_cast<uint32_t>(_drawList.indices.size()), 0});
        }
        // The head counts as an extra point, so even one stored point makes a segment. Three
        // stored points give 4 positions, 8 vertices and 18 indices.
        const int total = count + 1;
        const uint32_t base = static_cast<uint32_t>(_drawList.vertices.size());
        for (int index = 0; index < total; ++index) {
            const glm::vec3 point = index < count ? trail->GetPoint(index).position : trail->HeadPosition();
            const glm::vec3 previous = index > 0 ? trail->GetPoint(index - 1).position : point;
            // The tangent runs from the previous to the next point, which smooths the bends. At
            // either end the point itself stands in for the missing neighbour.
            const glm::vec3 next = index + 1 < count ? trail->GetPoint(index + 1).position
                                   : index + 1 == count ? trail->HeadPosition()
                                                        : point;
            glm::vec3 tangent = next - previous;
            // Coinciding points have no direction, so an arbitrary one is used.
            if (glm::length(tangent) < 1e-6f) {
                tangent = glm::vec3(0, 0, 1);
            }
            glm::vec3 side = glm::cross(tangent, _drawList.cameraPosition - point);
            const float length = glm::length(side);
            // The cross product vanishes when the camera looks straight along the trail; dividing
            // by it would give NaN vertices.
            side = length > 1e-6f ? side / length : _drawList.cameraRight;
            // 0 at the oldest point, 1 at the head.
            const float along = total > 1 ? static_cast<float>(index) / static_cast<float>(total - 1) : 1.0f;
            const float width = trail->EndWidth() + (trail->StartWidth() - trail->EndWidth()) * along;
            const Color color = Multiply(tint, Lerp(trail->EndColor(), trail->StartColor(), along));
            // The tiny offset avoids normalizing a zero vector when the camera is exactly at the
            // point.
            const glm::vec3 normal = glm::normalize(_drawList.cameraPosition - point + glm::vec3(0, 1e-4f, 0));
            _drawList.vertices.push_back({point - side * width * 0.5f, normal, {along, 0.0f}, color});
            _drawList.vertices.push_back({point + side * width * 0.5f, normal, {along, 1.0f}, color});
        }
        for (int segment = 0; segment + 1 < total; ++segment) {
            const uint32_t a = base + static_cast<uint32_t>(segment) * 2;
            // Each point owns two vertices, so a and a + 1 are this point's sides and a + 2 and a
            // + 3 the next one's.
            _drawList.indices.insert(_drawList.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        batches.back().indexCount += static_cast<uint32_t>((total - 1) * 6);
        _stats.trailPoints += count;
    }
}

void RenderSystem::AddParticles() {
    for (const ParticleSystem* system : ParticleSystem::AllEnabled()) {
        const ParticleSystemRenderer* renderer = system->GetRenderer();
        // Only systems with an enabled renderer and live particles are drawn. There is no frustum
        // test and no depth sorting here.
        if (renderer == nullptr || !renderer->IsActiveAndEnabled() || system->ParticleCount() == 0) {
            continue;
        }
        const Material* material = renderer->GetSharedMaterial().get();
        const Texture* texture = TextureOf(material);
        const MaterialMode mode = material != nullptr ? material->Mode() : MaterialMode::Transparent;
        const Color tint = Tint(material);
        auto& batches = _drawList.particleBatches;
        if (batches.empty() || batches.back().texture != texture || batches.back().mode != mode) {
            batches.push_back({texture, mode, static_cast<uint32_t>(_drawList.particles.size()), 0});
        }
        for (int index = 0; index < system->ParticleCount(); ++index) {
            const ParticleSystem::Particle& particle = system->Particles()[index];
            // Position and size share one vec4, the layout PARTICLE_VERTEX unpacks.
            _drawList.particles.push_back({glm::vec4(particle.position, system->CurrentSize(particle)),
                                           Multiply(tint, system->CurrentColor(particle))});
        }
        batches.back().count += static_cast<uint32_t>(system->ParticleCount());
        _stats.particles += system->ParticleCount();
        ++_stats.particleSystems;
    }
}

void RenderSystem::AddDebugLines() {
    for (const DebugDraw::Line& line : DebugDraw::Lines()) {
        // Two vertices per line. The lines are only read here, not cleared.
        _drawList.lines.push_back({line.from, line.color});
        _drawList.lines.push_back({line.to, line.color});
    }
    _stats.debugLines = static_cast<int>(DebugDraw::Lines().size());
}

void RenderSystem::AddOverlay() {
    for (const Overlay::Quad& quad : _overlay.Quads()) {
        auto& batches = _drawList.overlayBatches;
        // Quads keep the order in which they were added, so later ones cover earlier ones; only
        // neighbours with the same texture merge.
        if (batches.empty() || batches.back().texture != quad.texture) {
            batches.push_back({quad.texture, static_cast<uint32_t>(_drawList.overlayVertices.size()), 0});
        }
        // Both forms must list the corners in the order of the UVs below, around the quad from the
        // minimum corner.
        const std::array<glm::vec2, 4> corners =
            quad.turned ? quad.corners
                        : std::array<glm::vec2, 4>{quad.min, {quad.max.x, quad.min.y}, quad.max, {quad.min.x, quad.max.y}};
        const glm::vec2 uvs[4] = {quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax, {quad.uvMin.x, quad.uvMax.y}};
        // Two triangles sharing the diagonal 0-2, written without indices. Counts are therefore in
        // vertices: two quads make 12.
        static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
        for (int corner : ORDER) {
            _drawList.overlayVertices.push_back({corners[corner], uvs[corner], quad.color});
        }
        batches.back().count += 6;
    }
}

}  // namespace engine
