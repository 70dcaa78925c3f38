#include "engine/physics/PhysicsComponents.h"

#include <glm/mat4x4.hpp>

#include "engine/core/ComponentType.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavGeometryProviders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Walkable geometry is what stays put: triggers and colliders carried by a body add nothing.
void AddStaticColliderGeometry(const Component& component, NavGeometry& geometry, int area) {
    const auto& collider = static_cast<const Collider&>(component);
    if (collider.IsTrigger() || collider.GetGameObject().GetComponentInParent<Rigidbody>() != nullptr) {
        return;
    }
    MeshData mesh;
    collider.GetWorldTriangles(mesh);
    geometry.AddMesh(mesh, glm::mat4(1.0f), area);
}

template <typename T>
void RegisterCollider() {
    ComponentRegistry::Register<T>();
    NavGeometryProviders::Register(ComponentTypeOf<T>(), &AddStaticColliderGeometry);
}

}  // namespace

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>();
    RegisterCollider<BoxCollider>();
    RegisterCollider<SphereCollider>();
    RegisterCollider<CapsuleCollider>();
    RegisterCollider<MeshCollider>();
    ComponentRegistry::Register<CharacterJoint>();
    ComponentRegistry::Register<HingeJoint>();
}

}  // namespace engine
