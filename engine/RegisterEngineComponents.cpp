/*
 * Start-up wiring that ties the engine's separate parts to shared registries. Component types and
 * collider geometry providers go into static registries, while asset kinds go into the registry
 * passed in by the caller. Navigation, physics, UI, rendering and animation each bring their own
 * registration function, and what joins two parts is set up here: colliders as navigation
 * geometry, drawn meshes as collision meshes, and the navigation mesh cache as an asset kind.
 */
#include "engine/RegisterEngineComponents.h"

#include <fmt/format.h>

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/PerlinNoise.h"
#include "engine/camera/ThirdPersonFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavGeometryProviders.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

// Static solid colliders (no body, not triggers) are walkable geometry for navigation meshes.
template <typename C>
void RegisterColliderAsNavGeometry() {
    // The lambda captures nothing and works through the Collider base, so the instantiations
    // differ only in the component type they are registered under.
    NavGeometryProviders::Register(ComponentTypeOf<C>(), [](const Component& component, NavGeometry& geometry, int area) {
        const Collider& collider = static_cast<const Collider&>(component);
        // The search goes up through the parents, so a collider on a child of an object with a
        // Rigidbody is left out as well.
        if (collider.IsTrigger() || collider.GetGameObject().GetComponentInParent<Rigidbody>() != nullptr) {
            return;
        }
        MeshData triangles;
        collider.GetWorldTriangles(triangles);
        // The triangles are already in world space, so the identity matrix keeps them from being
        // placed a second time.
        geometry.AddMesh(triangles, glm::mat4(1.0f), area);
    });
}

// A mesh collider given no mesh of its own collides as the mesh its object draws.
std::shared_ptr<const MeshData> RenderedMesh(const GameObject& object) {
    // Gives null both when the object has no renderer and when its renderer has no mesh.
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    return renderer != nullptr && renderer->GetMesh() != nullptr ? renderer->GetMesh()->SharedData() : nullptr;
}

}  // namespace

void RegisterEngineComponents() {
    ComponentRegistry::Register<Animator>();
    RegisterNavigationComponents();
    RegisterPhysicsComponents();
    RegisterColliderAsNavGeometry<BoxCollider>();
    RegisterColliderAsNavGeometry<SphereCollider>();
    RegisterColliderAsNavGeometry<CapsuleCollider>();
    RegisterColliderAsNavGeometry<MeshCollider>();
    // Handing over a function pointer lets the lookup, which needs the render headers, live here
    // and not in the collider.
    MeshCollider::SetMeshSource(&RenderedMesh);
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<ThirdPersonFollow>();
    ComponentRegistry::Register<PerlinNoise>();
    ComponentRegistry::Register<CameraBrain>();
    RegisterUiComponents();
    RegisterRenderComponents();
}

void RegisterEngineAssetKinds(AssetRegistry& assets) {
    RegisterAnimationAssetKinds(assets);
    RegisterUiAssetKinds(assets);
    RegisterRenderAssetKinds(assets);
    // The navigation system reads the mesh cache beside a scene itself; as a kind, the cache is
    // also checked by `quiver validate`, which loads every file of a kind it knows.
    assets.RegisterKind(
        "navMeshCache",
        [](const AssetSource& source) -> std::shared_ptr<const void> {
            auto cache = std::make_shared<NavMeshData>();
            std::string error;
            // On failure the reason comes back in `error` and goes into the message, filed under
            // the asset's path.
            if (!cache->ReadFile(source.fullPath, error)) {
                source.errors.Add(source.path, fmt::format("damaged navigation mesh cache ({}): delete it, or load "
                                                           "its level to rebuild it",
                                                           error));
                // The partly read cache is freed on this return, so no caller gets to see it.
                return nullptr;
            }
            return cache;
        },
        {std::string(NavMeshData::FILE_EXTENSION)});
}

}  // namespace engine
