#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Engine;
class Material;
class Renderer;
class RenderDevice;

// The engine's rendering turn (the Render phase, after the late hooks). Every frame it advances
// particle systems by the frame's game time and trails to the current game time; then, when it
// has a device, it culls and batches what the main camera sees into a DrawList and has the
// device draw it, the overlay last. Without a device (headless) only the simulation runs, so the
// game sees the same particle and trail states with or without a screen.
//
// Batching: mesh renderers sharing a mesh, material mode and texture are one instanced call
// (their colours differ per instance); skinned meshes, trails and particles are merged into
// shared buffers by mode and texture. The device is not owned. One per engine; it adds itself
// to the engine and removes itself when destroyed.
class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine, RenderDevice* device = nullptr);
    ~RenderSystem() override;

    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void SetDevice(RenderDevice* device) { _device = device; }
    RenderDevice* Device() const { return _device; }
    const RenderStats& Stats() const { return _stats; }
    const DrawList& LastDrawList() const { return _drawList; }
    // Screen-space drawing over the 3D view for this frame (cleared after each Render).
    Overlay& GetOverlay() { return _overlay; }
    // The scene-wide look (ambient light, fog, shadow reach), copied into each draw list.
    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }

    void Render() override;

    // Advances particles by `deltaTime` game seconds and trails to game time `now`.
    void Simulate(float deltaTime, double now);
    // Fills the draw list for `camera` (done by Render when there is a device).
    void BuildDrawList(const Camera& camera);

private:
    struct Item {
        uint64_t key;
        float depth;
        const Renderer* renderer;
        const Material* material;
    };

    void SetUpCamera(const Camera& camera);
    void SetUpLight(const Camera& camera);
    void CollectRenderers(const Camera& camera);
    enum class BatchOrder : uint8_t { ByKey, ByMeshOnly, BackToFront };

    void AddMeshBatches(std::vector<Item>& items, std::vector<DrawList::MeshBatch>& batches, BatchOrder order);
    void AddSkinnedMeshes();
    void AddParticles();
    void AddTrails();
    void AddDebugLines();
    void AddOverlay();

    Engine& _engine;
    RenderDevice* _device;
    DrawList _drawList;
    RenderStats _stats;
    Overlay _overlay;
    RenderSettings _settings;
    glm::vec4 _frustum[6];
    std::vector<Item> _opaqueItems;
    std::vector<Item> _shadowItems;
    std::vector<Item> _transparentItems;
    std::vector<Item> _skinnedItems;
};

}  // namespace engine
