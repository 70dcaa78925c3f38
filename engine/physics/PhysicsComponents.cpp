/*
 * Registers each concrete physics component type with the ComponentRegistry; a new collider or
 * joint type needs its own call here, while the Joint base is absent because its pure virtual
 * BuildConstraint makes it impossible to instantiate.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
    ComponentRegistry::Register<CharacterJoint>();
    ComponentRegistry::Register<HingeJoint>();
}

}  // namespace engine
